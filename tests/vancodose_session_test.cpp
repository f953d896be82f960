// Whole vancodose sessions on the scripted backend: keys in, screens and printer bytes out.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "core/terminal/console.h"
#include "core/frame/program.h"
#include "core/terminal/terminal.h"
#include "tests/session.h"
#include "vancomycin/flow.h"

namespace {

using dosing::testing::RowAt;
using dosing::testing::RunSession;
using dosing::testing::SessionResult;
using dosing::testing::TextAt;
using dosing::testing::FindScreen;
using dosing::testing::Lines;
using dosing::testing::Pad;
using dosing::testing::ReportFoot;
using dosing::testing::ReportHead;
using Snapshot = std::vector<std::string>;

// Male, 154 lb, 70 in, 40 years, creatinine 1.0, confirmed; then the key that ends the pause.
const std::string kMale = "m\n154\n70\n40\n1\ny\n ";
// Female, 132 lb, 64 in, 70 years, creatinine 2.0.
const std::string kFemale = "f\n132\n64\n70\n2.0\ny\n ";
// Standard infusion, default targets, trough before 8 drawn 30 minutes before the start; then the
// sample of 1000 mg, peak 30 drawn 60 minutes after the end, trough after 10 ten hours later.
const std::string kLevels = "n\nn\n8\n30\ny\n1000\n30\n60\n10\n10\ny\n ";
const std::string kIdentity = "DOE\nJOHN\n12345\n401\nSMITH\ny\n ";

SessionResult Vanco(const std::string& keys) { return RunSession(vancomycin::Run, keys); }

// A whole screen row: the text from column 1, blanks to column 80.
std::string Row(const std::string& text) { return Pad(text, 81); }
std::string Blank() { return std::string(80, ' '); }
const std::string kTitle = Row(std::string(25, ' ') + "VANCOMYCIN DOSING PROGRAM");


std::string Report(const std::vector<std::string>& body) {
  std::vector<std::string> all = ReportHead("VANCOMYCIN");
  all.insert(all.end(), body.begin(), body.end());
  const auto foot = ReportFoot();
  all.insert(all.end(), foot.begin(), foot.end());
  return Lines(all);
}

void ExpectOptionMenu(const Snapshot& s) {
  EXPECT_EQ(RowAt(s, 18), Row("    CHOOSE OPTION  ? "));
  EXPECT_EQ(RowAt(s, 19), Row("         1.  SELECT DIFFERENT DOSE FOR SAME PATIENT"));
  EXPECT_EQ(RowAt(s, 20), Row("         2.  PRINT-OUT CALCULATIONS"));
  EXPECT_EQ(RowAt(s, 21), Row("         3.  RETURN TO MENU"));
}

TEST(VancodoseSessionTest, MainMenuAndItsAnswers) {
  const auto r = Vanco("0\n4\n-1\n1.5\n3\n");
  ASSERT_EQ(r.screens.size(), 6u);
  const auto& menu = r.screens[0];
  EXPECT_EQ(RowAt(menu, 1), kTitle);
  EXPECT_EQ(RowAt(menu, 8), Row(Pad("", 24) + " 1.  CALCULATE INITIAL DOSE"));
  EXPECT_EQ(RowAt(menu, 10), Row(Pad("", 24) + " 2.  ADJUST MAINTENANCE DOSE"));
  EXPECT_EQ(RowAt(menu, 12), Row(Pad("", 24) + " 3.  RETURN TO MAIN MENU"));
  EXPECT_EQ(RowAt(menu, 20), Row(Pad("", 25) + " ENTER NUMBER OF OPTION? "));
  EXPECT_EQ(TextAt(menu, 23, 1, 24), std::string(24, ' '));
  EXPECT_NE(TextAt(menu, 23, 25, 1), " ");
  // 0, 4, -1 and 1.5 are asked again at the same place, the last answer blanked, without a word.
  for (size_t i = 1; i <= 4; ++i) {
    EXPECT_EQ(RowAt(r.screens[i], 20), Row(Pad("", 25) + " ENTER NUMBER OF OPTION? ")) << i;
    EXPECT_EQ(RowAt(r.screens[i], 24), Blank()) << i;
  }
  EXPECT_EQ(RowAt(r.screens[4], 21), Blank());
  // 3 hands over to TRIAGE with the menu still on the screen.
  EXPECT_EQ(r.chainTo, "TRIAGE");
  EXPECT_EQ(RowAt(r.Last(), 8), RowAt(menu, 8));
  EXPECT_EQ(TextAt(r.Last(), 20, 25, 26), " ENTER NUMBER OF OPTION? 3");
}

TEST(VancodoseSessionTest, PatientEntryAndBodyMeasures) {
  // Wrong sex answers are asked again in place; "n" at the confirmation asks everything again.
  const auto r = Vanco("1\nx\nMALE\n\nM\n100\n60\n30\n1\nn\n" + kMale);
  const auto& retyped = r.screens[3];  // MALE refused: blanked and asked again
  EXPECT_EQ(RowAt(retyped, 1), kTitle);
  EXPECT_EQ(RowAt(retyped, 3), Row("    ENTER THE FOLLOWING PATIENT PARAMETERS"));
  EXPECT_EQ(RowAt(retyped, 6), Blank());
  size_t confirm = 0;
  while (confirm < r.screens.size() && TextAt(r.screens[confirm], 11, 5, 27) != "IS ABOVE CORRECT (Y OR N)? ") {
    ++confirm;
  }
  ASSERT_LT(confirm + 1, r.screens.size());
  EXPECT_EQ(RowAt(retyped, 5), Row("         SEX (M OR F)"));
  // Nothing of "MALE" is left beside the accepted answer.
  EXPECT_EQ(RowAt(r.screens[confirm], 5), Row("         SEX (M OR F) M"));
  EXPECT_EQ(RowAt(r.screens[confirm], 9), Row("         MOST RECENT SERUM CREATININE 1"));
  const auto& again = r.screens[confirm + 1];
  EXPECT_EQ(RowAt(again, 1), kTitle);
  EXPECT_EQ(RowAt(again, 5), Row("         SEX (M OR F)"));
  for (int row = 6; row <= 11; ++row) EXPECT_EQ(RowAt(again, row), Blank()) << row;

  const auto measures = FindScreen(r, 16, "Press any key");
  ASSERT_FALSE(measures.empty());
  EXPECT_EQ(RowAt(measures, 5), Row("         SEX (M OR F) m"));
  EXPECT_EQ(RowAt(measures, 6), Row("         WEIGHT IN POUNDS 154"));
  EXPECT_EQ(RowAt(measures, 7), Row("         HEIGHT IN INCHES 70"));
  EXPECT_EQ(RowAt(measures, 8), Row("         AGE IN YEARS 40"));
  EXPECT_EQ(RowAt(measures, 9), Row("         MOST RECENT SERUM CREATININE 1"));
  // The confirmation line is blanked under the lean body weight.
  EXPECT_EQ(RowAt(measures, 11), Row("    LEAN BODY WEIGHT=  70  KG"));
  EXPECT_EQ(RowAt(measures, 13), Row("    BODY SURFACE AREA=  1.87  M2"));
  EXPECT_EQ(RowAt(measures, 14), Blank());
  EXPECT_EQ(RowAt(measures, 16), Row(Pad("", 27) + "Press any key to continue....."));

  // The woman's lean body weight of 54.7 is shown whole.
  const auto female = FindScreen(Vanco("1\n" + kFemale), 16, "Press any key");
  ASSERT_FALSE(female.empty());
  EXPECT_EQ(RowAt(female, 11), Row("    LEAN BODY WEIGHT=  55  KG"));
  EXPECT_EQ(RowAt(female, 13), Row("    BODY SURFACE AREA=  1.66  M2"));
}

TEST(VancodoseSessionTest, InitialDoseScreensOfTheWorkedExamples) {
  auto r = Vanco("1\n" + kMale + "1750\n1000\n");
  auto s = r.Last();
  EXPECT_EQ(RowAt(s, 1), kTitle);
  EXPECT_EQ(RowAt(s, 2), Blank());
  EXPECT_EQ(RowAt(s, 4), Row("    FROM THE METHOD OF PETERSON AND LAKE:"));
  EXPECT_EQ(RowAt(s, 5), Row("         IDEAL DOSE=  560  MG"));
  EXPECT_EQ(RowAt(s, 6), Row("         IDEAL INTERVAL=  6  HOURS"));
  EXPECT_EQ(RowAt(s, 7), Blank());
  EXPECT_EQ(RowAt(s, 8), Row("    FROM THE METHOD OF MATZKE:"));
  EXPECT_EQ(RowAt(s, 9), Row("         IDEAL LOADING DOSE=  1750  MG"));
  EXPECT_EQ(RowAt(s, 10), Row("         IDEAL MAINTENANCE DOSE=  1330  MG"));
  EXPECT_EQ(RowAt(s, 11), Row("         IDEAL INTERVAL=  16.278  HOURS"));
  EXPECT_EQ(RowAt(s, 13), Row("    ENTER ACTUAL LOADING DOSE (MG)= 1750"));
  EXPECT_EQ(RowAt(s, 14), Row("    ENTER ACTUAL MAINTENANCE DOSE (MG)= 1000"));
  // Only the interval has the question mark.
  EXPECT_EQ(RowAt(s, 15), Row("    ENTER ACTUAL INTERVAL (HOURS)= ? "));

  s = Vanco("1\n" + kFemale).Last();
  EXPECT_EQ(RowAt(s, 5), Row("         IDEAL DOSE=  438  MG"));
  EXPECT_EQ(RowAt(s, 6), Row("         IDEAL INTERVAL=  24  HOURS"));
  EXPECT_EQ(RowAt(s, 9), Row("         IDEAL LOADING DOSE=  1500  MG"));
  EXPECT_EQ(RowAt(s, 10), Row("         IDEAL MAINTENANCE DOSE=  1140  MG"));
  EXPECT_EQ(RowAt(s, 11), Row("         IDEAL INTERVAL=  55.92  HOURS"));

  // A Peterson and Lake clearance below 16 shows no Peterson and Lake lines.
  s = Vanco("1\nm\n154\n70\n40\n7\ny\n ").Last();
  for (int row : {4, 5, 6}) EXPECT_EQ(RowAt(s, row), Blank()) << row;
  EXPECT_EQ(RowAt(s, 8), Row("    FROM THE METHOD OF MATZKE:"));
}

TEST(VancodoseSessionTest, AClearanceOfExactlyNinetyGetsSixHours) {
  // 66.4348 in gives a lean body weight of 64.8 kg and a clearance of 90.00. The interval typed on
  // the first pass must not come back as the ideal on the second.
  const auto r = Vanco("1\nm\n154\n66.4348\n40\n1\ny\n 0\n500\n12\n1\n");
  const auto first = FindScreen(r, 15, "ENTER ACTUAL INTERVAL (HOURS)= ? 12");
  ASSERT_FALSE(first.empty());
  EXPECT_EQ(RowAt(first, 6), Row("         IDEAL INTERVAL=  6  HOURS"));
  EXPECT_EQ(RowAt(r.Last(), 6), Row("         IDEAL INTERVAL=  6  HOURS"));
  EXPECT_EQ(RowAt(r.Last(), 13), Row("    ENTER ACTUAL LOADING DOSE (MG)="));
}

// The tones a session sounds, with row 10 of the screen as it stood at each.
struct ToneHeard {
  int hertz, ticks;
  std::string row10;
};

std::vector<ToneHeard> TonesOf(const std::string& keys) {
  char keyFile[] = "/tmp/vancodose-tones-XXXXXX";
  const int fd = mkstemp(keyFile);
  EXPECT_GE(fd, 0);
  EXPECT_EQ(write(fd, keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
  lseek(fd, 0, SEEK_SET);
  std::FILE* out = std::tmpfile();

  class Recorder : public dosing::Terminal {
   public:
    Recorder(int fd, std::FILE* out) : inner_(dosing::MakeScriptedTerminal(fd, out)) {}
    void Show(const dosing::Screen& s) override { inner_->Show(s); }
    void AwaitingInput(const dosing::Screen& s) override { inner_->AwaitingInput(s); }
    int ReadKey() override { return inner_->ReadKey(); }
    void Tone(int hertz, int ticks) override {
      tones.push_back({hertz, ticks, screen->RowText(10)});
    }
    void Finish(const dosing::Screen& s) override { inner_->Finish(s); }
    std::vector<ToneHeard> tones;
    const dosing::Screen* screen = nullptr;  // the grid the tone sounds over

   private:
    std::unique_ptr<dosing::Terminal> inner_;
  } recorder(fd, out);

  dosing::Settings settings = dosing::Settings::FromEnvironment();
  settings.printer = "/dev/null";
  dosing::Session session(&recorder, settings);
  recorder.screen = &session.screen;
  try {
    vancomycin::Run(session);
  } catch (const dosing::ProgramExit&) {
  }
  std::fclose(out);
  close(fd);
  unlink(keyFile);
  return recorder.tones;
}

TEST(VancodoseSessionTest, DailyDoseCaution) {
  // 1000 mg every 12 hours is 2000 mg a day: no caution, the options under the dose screen.
  auto r = Vanco("1\n" + kMale + "1750\n1000\n12\n");
  EXPECT_EQ(RowAt(r.Last(), 15), Row("    ENTER ACTUAL INTERVAL (HOURS)= ? 12"));
  ExpectOptionMenu(r.Last());
  EXPECT_TRUE(TonesOf("1\n" + kMale + "1750\n1000\n12\n").empty());

  // 1000 mg every 8 hours: the tone, then the caution on a cleared screen, the options under it.
  r = Vanco("1\n" + kMale + "1750\n1000\n8\n");
  const auto& s = r.Last();
  EXPECT_EQ(RowAt(s, 1), kTitle);
  for (int row = 2; row <= 9; ++row) EXPECT_EQ(RowAt(s, row), Blank()) << row;
  EXPECT_EQ(RowAt(s, 10), Row("    C A U T I O N: "));
  EXPECT_EQ(RowAt(s, 11), Row("         THE DOSE AND INTERVAL YOU HAVE SELECTED "));
  EXPECT_EQ(RowAt(s, 12), Row("         EXCEEDS THE MAXIMUM RECOMMENDED DAILY DOSE OF 2000MG/DAY"));
  for (int row = 13; row <= 17; ++row) EXPECT_EQ(RowAt(s, row), Blank()) << row;
  ExpectOptionMenu(s);
  const auto tones = TonesOf("1\n" + kMale + "1750\n1000\n8\n");
  ASSERT_EQ(tones.size(), 1u);
  EXPECT_EQ(tones[0].hertz, 1180);
  EXPECT_EQ(tones[0].ticks, 18);
  EXPECT_EQ(tones[0].row10, Row("         IDEAL MAINTENANCE DOSE=  1330  MG"));
}

TEST(VancodoseSessionTest, OptionMenuDispatch) {
  const std::string toOptions = "1\n" + kMale + "1750\n1000\n12\n";
  // 0, 4 and 1.5 are asked again at row 18, column 20; 1 recomputes the ideals and asks the three
  // actual values again.
  auto r = Vanco(toOptions + "0\n4\n1.5\n1\n");
  size_t firstAsked = 0;
  while (firstAsked < r.screens.size() && TextAt(r.screens[firstAsked], 18, 5, 13) != "CHOOSE OPTION") {
    ++firstAsked;
  }
  ASSERT_LE(firstAsked + 4, r.screens.size());
  for (size_t i = firstAsked; i < firstAsked + 4; ++i) {
    EXPECT_EQ(RowAt(r.screens[i], 18), Row("    CHOOSE OPTION  ? ")) << r.Dump(i);
  }
  auto s = r.Last();
  EXPECT_EQ(RowAt(s, 5), Row("         IDEAL DOSE=  560  MG"));
  EXPECT_EQ(RowAt(s, 6), Row("         IDEAL INTERVAL=  6  HOURS"));
  EXPECT_EQ(RowAt(s, 9), Row("         IDEAL LOADING DOSE=  1750  MG"));
  EXPECT_EQ(RowAt(s, 13), Row("    ENTER ACTUAL LOADING DOSE (MG)="));
  EXPECT_EQ(RowAt(s, 18), Blank());
  // 3 empties the record and shows the main menu; a new patient starts from empty fields.
  r = Vanco(toOptions + "3\n");
  EXPECT_EQ(RowAt(r.Last(), 8), Row(Pad("", 24) + " 1.  CALCULATE INITIAL DOSE"));
  EXPECT_EQ(RowAt(r.Last(), 18), Blank());
  r = Vanco(toOptions + "3\n1\n");
  EXPECT_EQ(RowAt(r.Last(), 5), Row("         SEX (M OR F)"));
  EXPECT_EQ(RowAt(r.Last(), 6), Blank());
}

TEST(VancodoseSessionTest, InitialDoseReportAndReprint) {
  const auto r = Vanco("1\n" + kMale + "1750\n1000\n12\n2\n" + kIdentity + "y\n n\n");
  const auto identity = FindScreen(r, 16, "MAKE SURE PRINTER IS READY AND ON LINE");
  ASSERT_FALSE(identity.empty());
  EXPECT_EQ(RowAt(identity, 1), Row(std::string(21, ' ') + "VANCOMYCIN DOSING PROGRAM"));
  EXPECT_EQ(RowAt(identity, 4), Row("    ENTER PATIENT LAST NAME= DOE"));
  EXPECT_EQ(RowAt(identity, 6), Row("    ENTER PATIENT FIRST NAME= JOHN"));
  EXPECT_EQ(RowAt(identity, 8), Row("    ENTER ADMITTING NUMBER= 12345"));
  EXPECT_EQ(RowAt(identity, 10), Row("    ENTER ROOM NUMBER= 401"));
  EXPECT_EQ(RowAt(identity, 12), Row("    ENTER PHARMACISTS' NAME= SMITH"));
  EXPECT_EQ(RowAt(identity, 14), Row("    IS ABOVE CORRECT (Y OR N)? y"));
  EXPECT_EQ(RowAt(identity, 17), Row(Pad("", 27) + "Press any key to continue....."));

  const std::string report = Report({
      Pad("    AGE:  40  YEARS", 45) + "WEIGHT:  154  POUNDS",
      Pad("    HEIGHT:  70  INCHES", 45) + "SERUM CREATININE:  1  MG/DL",
      "",
      "",
      "    CALCULATED LEAN BODY WEIGHT=  70  KG",
      "",
      "",
      "    CALCULATED BODY SURFACE AREA=  1.87  M 2",
      "",
      "",
      "    CALCULATED CREATININE CLEARANCE=  97.22  ML/MIN",
      "",
      "    SUGGESTED LOADING DOSE=  1750  MG",
      "",
      "    SUGGESTED MAINTENANCE DOSE=  1000  MG",
      "",
      "    SUGGESTED INTERVAL FOR MAINTENANCE=  12  HOURS",
  });
  // "y" prints the same report again after the printer-ready pause, without asking the identity.
  EXPECT_EQ(r.printed, report + report);
  int lastNameQuestions = 0;
  for (const auto& s : r.screens) lastNameQuestions += RowAt(s, 4) == Row("    ENTER PATIENT LAST NAME= ");
  EXPECT_EQ(lastNameQuestions, 1);
  // The tone after each printer-ready pause.
  const auto tones = TonesOf("1\n" + kMale + "1750\n1000\n12\n2\n" + kIdentity + "y\n n\n");
  ASSERT_EQ(tones.size(), 2u);
  EXPECT_EQ(tones[1].hertz, 1180);
  EXPECT_EQ(tones[1].ticks, 6);
  // Then the options are drawn on the identity screen, the message lines blanked.
  const auto& last = r.Last();
  EXPECT_EQ(RowAt(last, 16), Row("    DO YOU WANT TO REPRINT (Y OR N)? n"));
  EXPECT_EQ(RowAt(last, 17), Blank());
  ExpectOptionMenu(last);
}

TEST(VancodoseSessionTest, AReportWithoutLoadingDoseHasNoLoadingLine) {
  const auto r = Vanco("1\n" + kFemale + "0\n1000\n24\n2\n" + kIdentity + "n\n");
  const std::string report = Report({
      Pad("    AGE:  70  YEARS", 45) + "WEIGHT:  132  POUNDS",
      Pad("    HEIGHT:  64  INCHES", 45) + "SERUM CREATININE:  2  MG/DL",
      "",
      "",
      "    CALCULATED LEAN BODY WEIGHT=  55  KG",
      "",
      "",
      "    CALCULATED BODY SURFACE AREA=  1.66  M 2",
      "",
      "",
      "    CALCULATED CREATININE CLEARANCE=  23.4  ML/MIN",
      "",
      "    SUGGESTED MAINTENANCE DOSE=  1000  MG",
      "",
      "    SUGGESTED INTERVAL FOR MAINTENANCE=  24  HOURS",
  });
  EXPECT_EQ(r.printed, report);
}

TEST(VancodoseSessionTest, AdjustmentFromMeasuredLevelsAndItsReport) {
  const auto r = Vanco("2\n" + kLevels + "8\n657\n2\n" + kIdentity + "n\n");
  const auto settings = FindScreen(r, 19, "IS ABOVE CORRECT (Y OR N) ? ");
  ASSERT_FALSE(settings.empty());
  EXPECT_EQ(RowAt(settings, 1), kTitle);
  EXPECT_EQ(RowAt(settings, 4), Row("         STANDARD INFUSION TIME IS ONE HOUR"));
  EXPECT_EQ(RowAt(settings, 5), Row("         DO YOU WANT TO ADJUST INFUSION TIME (Y OR N)? n"));
  EXPECT_EQ(RowAt(settings, 7), Row("         TARGET PEAK LEVEL IS SET AT  30  MCG/ML"));
  EXPECT_EQ(RowAt(settings, 8), Row("         TARGET TROUGH LEVEL IS SET AT  5  MCG/ML"));
  EXPECT_EQ(RowAt(settings, 9), Row("         DO YOU WANT TO ADJUST TARGET LEVELS (Y OR N)? n"));
  EXPECT_EQ(RowAt(settings, 11), Row("         ENTER TROUGH LEVEL BEFORE DOSE= 8"));
  EXPECT_EQ(RowAt(settings, 13), Row("         ENTER NUMBER OF MINUTES BETWEEN TIME TROUGH SAMPLE DRAWN"));
  EXPECT_EQ(RowAt(settings, 14), Row("         AND THE START OF THE INFUSION= 30"));

  const auto levels = FindScreen(r, 23, "Press any key");
  ASSERT_FALSE(levels.empty());
  EXPECT_EQ(RowAt(levels, 4), Row("    ENTER THE DOSE (MG) OF THE SAMPLE INFUSION 1000"));
  EXPECT_EQ(RowAt(levels, 6), Row("    ENTER THE PEAK LEVEL 30"));
  EXPECT_EQ(RowAt(levels, 8), Row("    ENTER NUMBER OF MINUTES BETWEEN TIME PEAK DRAWN AND THE END"));
  EXPECT_EQ(RowAt(levels, 9), Row("    OF THE SAMPLE INFUSION= 60"));
  EXPECT_EQ(RowAt(levels, 11), Row("    ENTER THE TROUGH AFTER THE DOSE= 10"));
  EXPECT_EQ(RowAt(levels, 13), Row("    ENTER THE TIME (HOURS) BETWEEN PEAK AND TROUGH SAMPLES= 10"));
  // The confirmation line is blanked under the true peak.
  EXPECT_EQ(RowAt(levels, 15), Row("    TRUE PEAK=  33.4837"));
  EXPECT_EQ(RowAt(levels, 16), Row("    TRUE TROUGH=  7.572407"));
  EXPECT_EQ(RowAt(levels, 18), Row("    ELIMINATION RATE CONSTANT=  .1098612"));
  EXPECT_EQ(TextAt(levels, 20, 1, 34), "    VOLUME OF DISTRIBUTION=  35.47");
  EXPECT_EQ(RowAt(levels, 23), Row(Pad("", 31) + "Press any key to continue...."));

  const auto table = FindScreen(r, 16, "PROJECTED TROUGH");
  ASSERT_FALSE(table.empty());
  EXPECT_EQ(RowAt(table, 2),
            Row(Pad(Pad(Pad(Pad("", 15) + "INTERVAL", 30) + "DOSE (MG)", 45) + "PK SS", 55) + "TR SS"));
  const char* rows[][4] = {{"6", "542", "29.98", "17.31"},
                           {"8", "657", "30", "13.9"},
                           {"12", "823", "30", "8.96"},
                           {"16", "930", "30", "5.77"},
                           {"24", "1043", "29.99", "2.4"}};
  for (int i = 0; i < 5; ++i) {
    const std::string expected = Pad(Pad(Pad(Pad("", 19) + " " + rows[i][0] + " ", 33) + " " +
                                             rows[i][1] + " ",
                                         45) +
                                         " " + rows[i][2] + " ",
                                     55) +
                                 " " + rows[i][3];
    EXPECT_EQ(RowAt(table, i + 3), Row(expected)) << "table row " << i + 3;
  }
  EXPECT_EQ(RowAt(table, 8), Row("    IDEAL DOSING INTERVAL=  17.31  HOURS"));
  EXPECT_EQ(RowAt(table, 9), Row("    ENTER DOSING INTERVAL (HRS)= 8"));
  EXPECT_EQ(RowAt(table, 11), Row("    IDEAL DOSE=  657  MG"));
  EXPECT_EQ(RowAt(table, 12), Row("    ENTER DOSE (MG)= 657"));
  EXPECT_EQ(RowAt(table, 15), Row("    PROJECTED PEAK AT STEADY STATE=  30  MCG/ML"));
  EXPECT_EQ(RowAt(table, 16), Row("    PROJECTED TROUGH AT STEADY STATE=  13.9  MCG/ML"));
  // 657 mg every 8 hours is 1971 mg a day: the options stand under the regimen.
  ExpectOptionMenu(table);

  EXPECT_EQ(r.printed, Report({
                           Pad("    PEAK LEVEL=  30 ", 45) + "TRUE PEAK=  33.4837 ",
                           Pad("    TROUGH LEVEL=  10 ", 45) + "TRUE TROUGH=  7.572407 ",
                           "",
                           "",
                           "         ELIMINATION RATE CONSTANT=  .1098612  1/HR",
                           "         ELIMINATION HALF-LIFE=  6  HOURS",
                           "",
                           "    SUGGESTED MAINTENANCE DOSE=  657  MG",
                           "",
                           "    SUGGESTED INTERVAL FOR MAINTENANCE=  8  HOURS",
                           "",
                           "",
                           "    PROJECTED STEADY STATE PEAK LEVEL=  30  MCG/ML",
                           "    PROJECTED STEADY STATE TROUGH LEVEL=  13.9  MCG/ML",
                       }));
}

TEST(VancodoseSessionTest, AdjustmentCautionAndAnotherDose) {
  // 1043 mg every 8 hours: the caution replaces the regimen screen; option 1 shows the same table.
  const auto r = Vanco("2\n" + kLevels + "8\n1043\n1\n");
  const auto caution = FindScreen(r, 10, "C A U T I O N");
  ASSERT_FALSE(caution.empty());
  EXPECT_EQ(RowAt(caution, 3), Blank());
  EXPECT_EQ(RowAt(caution, 12), Row("         EXCEEDS THE MAXIMUM RECOMMENDED DAILY DOSE OF 2000MG/DAY"));
  ExpectOptionMenu(caution);
  const auto tones = TonesOf("2\n" + kLevels + "8\n1043\n");
  ASSERT_EQ(tones.size(), 1u);
  EXPECT_EQ(tones[0].ticks, 18);
  const auto table = FindScreen(r, 9, "ENTER DOSING INTERVAL (HRS)= 8");
  for (int row = 2; row <= 8; ++row) EXPECT_EQ(RowAt(r.Last(), row), RowAt(table, row)) << row;
  EXPECT_EQ(RowAt(r.Last(), 9), Row("    ENTER DOSING INTERVAL (HRS)="));
}

TEST(VancodoseSessionTest, AdjustSettingsAnswers) {
  // "y" blanks rows 4 and 5 and asks the new time on row 5; an empty target answer opens the inputs.
  auto r = Vanco("2\ny\n2\n\n40\n10\ny\n0\n");
  auto s = r.Last();
  EXPECT_EQ(RowAt(s, 4), Blank());
  EXPECT_EQ(RowAt(s, 5), Row("         ENTER NEW INFUSION TIME IN HOURS:2"));
  EXPECT_EQ(RowAt(s, 7), Row("         ENTER TARGET PEAK LEVEL= 40"));
  EXPECT_EQ(RowAt(s, 8), Row("         ENTER TARGET TROUGH LEVEL= 10"));
  EXPECT_EQ(RowAt(s, 9), Row("         ARE TARGET LEVELS CORRECT (Y OR N)? y"));
  // A trough before the dose of 0 asks no minutes.
  EXPECT_EQ(RowAt(s, 11), Row("         ENTER TROUGH LEVEL BEFORE DOSE= 0"));
  EXPECT_EQ(RowAt(s, 13), Blank());
  EXPECT_EQ(RowAt(s, 14), Blank());
  EXPECT_EQ(RowAt(s, 19), Row("    IS ABOVE CORRECT (Y OR N) ? "));
  // "n" at the targets' confirmation asks both again on blanked rows.
  s = Vanco("2\nn\nY\n40\n10\nn\n").Last();
  EXPECT_EQ(RowAt(s, 7), Row("         ENTER TARGET PEAK LEVEL="));
  EXPECT_EQ(RowAt(s, 8), Blank());
  EXPECT_EQ(RowAt(s, 9), Blank());
  // "N" at the confirmation starts again from one hour and 30 and 5: the worked example's table.
  r = Vanco("2\ny\n2\ny\n40\n10\ny\n0\nN\n" + kLevels);
  s = r.Last();
  EXPECT_EQ(TextAt(s, 3, 1, 37), Pad(Pad("", 19) + " 6 ", 33) + " 542 ");
  EXPECT_EQ(RowAt(s, 8), Row("    IDEAL DOSING INTERVAL=  17.31  HOURS"));
  // A trough before the dose of 0 keeps no minutes from an earlier pass: its true trough is the
  // trough as typed.
  r = Vanco("2\nn\nn\n8\n30\nN\nn\nn\n0\ny\n1000\n30\n60\n10\n10\ny\n");
  EXPECT_EQ(RowAt(r.Last(), 16), Row("    TRUE TROUGH=  0"));
}

// Values that make a formula undefined are refused with a reason on row 24 and asked again in place.
TEST(VancodoseSessionTest, UnusableValuesAreRefusedWhereTyped) {
  struct Case {
    std::string keys;
    int row;
    std::string prompt, message;
  };
  const std::string levelsStart = "2\nn\nn\n0\ny\n1000\n30\n";
  const Case cases[] = {
      {"1\nm\n154\n70\n40\n0\n", 9, "MOST RECENT SERUM CREATININE", "SERUM CREATININE MUST BE GREATER THAN ZERO"},
      {"1\nm\n154\n70\n40\n-1\n", 9, "MOST RECENT SERUM CREATININE", "SERUM CREATININE MUST BE GREATER THAN ZERO"},
      {"1\n" + kMale + "1750\n1000\n0\n", 15, "ENTER ACTUAL INTERVAL (HOURS)= ?", "INTERVAL MUST NOT BE ZERO"},
      {"2\ny\n0\n", 5, "ENTER NEW INFUSION TIME IN HOURS:", "INFUSION TIME MUST NOT BE ZERO"},
      {"2\nn\ny\n40\n0\n", 8, "ENTER TARGET TROUGH LEVEL=", "TARGET TROUGH LEVEL MUST NOT BE ZERO"},
      {"2\nn\nn\n8\n-30\n", 14, "AND THE START OF THE INFUSION=", "NUMBER OF MINUTES MUST NOT BE NEGATIVE"},
      {levelsStart + "-60\n", 9, "OF THE SAMPLE INFUSION=", "NUMBER OF MINUTES MUST NOT BE NEGATIVE"},
      {levelsStart + "60\n0\n", 11, "ENTER THE TROUGH AFTER THE DOSE=", "TROUGH AFTER THE DOSE MUST BE GREATER THAN ZERO"},
      {levelsStart + "60\n10\n0\n", 13, "ENTER THE TIME (HOURS) BETWEEN PEAK AND TROUGH SAMPLES=",
       "TIME BETWEEN PEAK AND TROUGH SAMPLES MUST NOT BE ZERO"},
      {"2\n" + kLevels + "0\n", 9, "ENTER DOSING INTERVAL (HRS)=", "DOSING INTERVAL MUST NOT BE ZERO"},
  };
  for (const auto& k : cases) {
    const auto r = Vanco(k.keys);
    const auto& s = r.Last();
    EXPECT_EQ(RowAt(s, 24), Row(k.message)) << k.keys;
    // The refused answer is blanked: the row ends with the prompt.
    const std::string row = RowAt(s, k.row);
    EXPECT_EQ(row.find_last_not_of(' ') + 1, row.find(k.prompt) + k.prompt.size())
        << k.keys << "\n" << r.Dump(r.screens.size() - 1);
  }
  // An accepted answer takes the reason away.
  const auto r = Vanco("1\nm\n154\n70\n40\n0\n1\n");
  EXPECT_EQ(RowAt(r.Last(), 24), Blank());
  EXPECT_EQ(RowAt(r.Last(), 9), Row("         MOST RECENT SERUM CREATININE 1"));
}

TEST(VancodoseSessionTest, UnusableSetsAreRefusedAtTheConfirmation) {
  struct Case {
    std::string keys, message;
    int row, col;
    std::string askedAgain;
  };
  const Case cases[] = {
      // Height 0: no surface area. The patient screen is drawn again with the reason under it.
      {"1\nm\n154\n0\n40\n1\ny\n", "HEIGHT AND WEIGHT MUST GIVE A BODY SURFACE AREA ABOVE ZERO", 5, 10, "SEX (M OR F)"},
      // Older than 140: a negative clearance, which the nomogram has no interval for.
      {"1\nm\n154\n70\n141\n1\ny\n", "AGE, HEIGHT AND WEIGHT GIVE A CREATININE CLEARANCE BELOW ZERO", 5, 10, "SEX (M OR F)"},
      // A peak not above the trough after the dose: the levels screen is asked again.
      {"2\nn\nn\n0\ny\n1000\n10\n60\n10\n10\ny\n", "PEAK LEVEL MUST BE ABOVE THE TROUGH AFTER THE DOSE", 4, 5,
       "ENTER THE DOSE (MG) OF THE SAMPLE INFUSION"},
      // Levels no infusion of 1E30 hours can use: the settings are asked again instead.
      {"2\ny\n1e30\nn\n0\ny\n1000\n30\n60\n10\n10\ny\n", "INFUSION TIME IS OUT OF RANGE FOR THESE LEVELS", 5, 10,
       "DO YOU WANT TO ADJUST INFUSION TIME (Y OR N)?"},
      // A target trough not below the target peak: asked again as if the answer had been "N".
      {"2\nn\ny\n1\n8\ny\n", "TARGET TROUGH LEVEL MUST BE BELOW THE TARGET PEAK LEVEL", 7, 10, "ENTER TARGET PEAK LEVEL="},
  };
  for (const auto& k : cases) {
    const auto r = Vanco(k.keys);
    const auto& s = r.Last();
    EXPECT_EQ(RowAt(s, 24), Row(k.message)) << k.keys << "\n" << r.Dump(r.screens.size() - 1);
    EXPECT_EQ(TextAt(s, k.row, k.col, k.askedAgain.size()), k.askedAgain) << r.Dump(r.screens.size() - 1);
  }
  // Typed again correctly, the patient goes on and the reason is gone.
  const auto r = Vanco("1\nm\n154\n0\n40\n1\ny\n" + kMale);
  const auto measures = FindScreen(r, 16, "Press any key");
  ASSERT_FALSE(measures.empty());
  EXPECT_EQ(RowAt(measures, 24), Blank());
  EXPECT_EQ(RowAt(measures, 13), Row("    BODY SURFACE AREA=  1.87  M2"));
}

}  // namespace
