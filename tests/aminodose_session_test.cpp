// Whole aminodose sessions on the scripted backend: keys in, screens and printer bytes out.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "aminoglycoside/flow.h"
#include "core/frame/program.h"
#include "tests/session.h"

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

// The gentamicin patient: male, 154 lb, 70 in, 40 years, no renal failure, not rising, creatinine 1,
// normal hydration, gentamicin, standard infusion.
const std::string kGentamicinPatient = "m\n154\n70\n40\nn\nn\n1.0\n2\n1\nn\ny\n";
// The answers of the identity screen, from last name DOE to pharmacist SMITH, and the y that
// accepts them. The space that callers add next is the key press the printer-ready screen waits
// for.
const std::string kIdentity = "DOE\nJOHN\n12345\n401\nSMITH\ny\n";

// Passes no report path; the two tests at the end that need one call RunSession themselves. When
// the keys run out, the last screen is the one still waiting for an answer, and many tests below
// rely on that.
SessionResult Amino(const std::string& keys) { return RunSession(aminoglycoside::Run, keys); }

std::vector<std::string> Head(const std::string& drug) { return ReportHead(drug); }
std::vector<std::string> Foot() { return ReportFoot(); }

// Flattens the parts in the order given, so that head, body and foot become the one list of lines
// that Lines turns into printer text. Empty strings inside a part are kept, since they are the
// report's blank lines.
std::vector<std::string> Join(std::vector<std::vector<std::string>> parts) {
  std::vector<std::string> all;
  for (auto& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

// screens[0] is the menu before the first answer and screens[i] the one after the i-th refused
// answer, so four refusals and the final 4 need at least five screens.
TEST(AminodoseSessionTest, MainMenuAndItsAnswers) {
  const auto r = Amino("0\n5\n-1\n2.5\n4\n");
  ASSERT_GE(r.screens.size(), 5u);
  const auto& menu = r.screens[0];
  EXPECT_EQ(RowAt(menu, 1), Pad(Pad("", 22) + "AMINOGLYCOSIDE DOSING PROGRAM", 81));
  EXPECT_EQ(TextAt(menu, 8, 14, 27), " 1.  CALCULATE INITIAL DOSE");
  EXPECT_EQ(TextAt(menu, 10, 14, 44), " 2.  ESTIMATE SERUM LEVELS FROM A GIVEN DOSE");
  EXPECT_EQ(TextAt(menu, 12, 14, 28), " 3.  ADJUST MAINTENANCE DOSE");
  EXPECT_EQ(TextAt(menu, 14, 14, 24), " 4.  RETURN TO MAIN MENU");
  EXPECT_EQ(TextAt(menu, 20, 25, 25), " ENTER NUMBER OF OPTION? ");
  // Only asks that something is printed from column 25 on (index 24), so the wording of the notice
  // can change without breaking this test.
  EXPECT_NE(RowAt(menu, 23).substr(24).find_first_not_of(' '), std::string::npos);
  // 0, 5, -1 and 2.5 are asked again at the same place, the last answer blanked, without a word.
  for (size_t i = 1; i <= 4; ++i) {
    EXPECT_EQ(RowAt(r.screens[i], 20), Pad(Pad("", 25) + " ENTER NUMBER OF OPTION? ", 81)) << i;
    EXPECT_EQ(RowAt(r.screens[i], 24), std::string(80, ' ')) << i;
  }
  EXPECT_EQ(TextAt(r.screens[4], 21, 1, 80), std::string(80, ' '));
  // 4 clears the screen and hands over to TRIAGE without a title.
  EXPECT_EQ(r.chainTo, "TRIAGE");
  for (int row = 1; row <= 25; ++row) EXPECT_EQ(RowAt(r.Last(), row), std::string(80, ' '));
}

// After the patient, n keeps the default targets, 140 is the actual loading dose and the space
// leaves the derived values. Then 8 and 130 are the chosen interval and dose, 2 prints, and the
// last n declines a reprint.
TEST(AminodoseSessionTest, InitialDoseFromScreenToReport) {
  const auto r = Amino("1\n" + kGentamicinPatient + "n\n140\n \n8\n130\n2\n" + kIdentity + " n\n");
  const auto derived = FindScreen(r, 19, "ELIMINATION HALF-LIFE");
  // An empty result means that no screen had the text on that row. The ASSERT stops the test
  // there, before rows are read from a screen that was not found.
  ASSERT_FALSE(derived.empty());
  // Pad(text, n) fills up to the column before n, so what is appended next starts in column n, and
  // padding to 81 gives a full row of 80.
  EXPECT_EQ(RowAt(derived, 1), Pad(Pad("", 22) + "GENTAMICIN DOSING PROGRAM", 81));
  EXPECT_EQ(RowAt(derived, 2), Pad("    LEAN BODY WEIGHT=  70  KG", 81));
  EXPECT_EQ(RowAt(derived, 4), Pad("    VOLUME OF DISTRIBUTION=  17.5  L", 81));
  EXPECT_EQ(RowAt(derived, 6), Pad("    BODY SURFACE AREA=  1.87  M2", 81));
  EXPECT_EQ(RowAt(derived, 8), Pad("    CREATININE CLEARANCE=  95.25  ML/MIN/1.73 M2", 81));
  EXPECT_EQ(RowAt(derived, 10), Pad("    TARGET PEAK LEVEL IS SET AT  8  MCG/ML", 81));
  EXPECT_EQ(RowAt(derived, 11), Pad("    TARGET TROUGH LEVEL IS SET AT  1.5  MCG/ML", 81));
  // The loading dose is target peak times volume: 8 mcg/mL x 17.5 L = 140 mg.
  EXPECT_EQ(RowAt(derived, 15), Pad("    IDEAL LOADING DOSE=  140  MG", 81));
  EXPECT_EQ(RowAt(derived, 16), Pad("    ENTER ACTUAL LOADING DOSE (MG) = 140", 81));
  EXPECT_EQ(RowAt(derived, 18), Pad("    ELIMINATION RATE CONSTANT=  .27  1/HR", 81));
  // The half-life is ln 2 / k: .693 / .27 = 2.57, shown as 2.6.
  EXPECT_EQ(RowAt(derived, 19), Pad("    ELIMINATION HALF-LIFE=  2.6  HR", 81));
  EXPECT_EQ(RowAt(derived, 22), Pad("                          Press any key to continue.....", 81));

  const auto table = FindScreen(r, 16, "PROJECTED TROUGH");
  ASSERT_FALSE(table.empty());
  EXPECT_EQ(RowAt(table, 2), Pad(Pad(Pad(Pad(Pad("", 15) + "INTERVAL", 30) + "DOSE (MG)", 45) + "PK SS", 55) + "TR SS", 81));
  // Each string holds interval, dose, peak and trough. With k .27, 17.5 L, a peak of 8 and a
  // half-hour infusion, the 8 hour dose is 8 x 17.5 x .27 x .5 x (1 - e^-2.16) / (1 - e^-.135) =
  // 132.4. Its trough is the peak after the remaining 7.5 hours: 8 x e^-2.025 = 1.06.
  const char* rows[] = {"6 120.04 8 1.81", "8 132.4 8 1.06", "12 143.8 8 .36", "16 147.67 8 .12",
                        "24 149.43 8 .01"};
  // The columns where the numbers start. The first two differ from the headings' 15 and 30; the
  // last two are the same.
  const int cols[] = {19, 33, 45, 55};
  for (int i = 0; i < 5; ++i) {
    std::string expected;
    std::string fields(rows[i]);
    size_t at = 0;
    for (int f = 0; f < 4; ++f) {
      const size_t next = fields.find(' ', at);
      // Numbers are shown with a blank on both sides, and below one without a leading zero, as in
      // " .36 ". For the last field find returns npos, so substr takes the rest of the string, and
      // the loop ends before the wrapped position is used.
      expected = Pad(expected, cols[f]) + " " + fields.substr(at, next - at) + " ";
      at = next + 1;
    }
    EXPECT_EQ(RowAt(table, i + 3), Pad(expected, 81)) << "table row " << i + 3;
  }
  // ln(8 / 1.5) / .27 + .5 = 6.7: the time to fall from target peak to target trough, plus the
  // infusion itself.
  EXPECT_EQ(RowAt(table, 9), Pad("    IDEAL DOSING INTERVAL=  6.7  HOURS", 81));
  EXPECT_EQ(RowAt(table, 10), Pad("    ENTER DOSING INTERVAL (HRS)= 8", 81));
  EXPECT_EQ(RowAt(table, 12), Pad("    IDEAL DOSE=  132.4  MG", 81));
  EXPECT_EQ(RowAt(table, 13), Pad("    ENTER DOSE (MG)= 130", 81));
  // The levels follow the dose in proportion: 8 x 130 / 132.4 = 7.85, and the trough is 7.85 x
  // e^-2.025 = 1.04.
  EXPECT_EQ(RowAt(table, 15), Pad("    PROJECTED PEAK AT STEADY STATE=  7.85  MCG/ML", 81));
  EXPECT_EQ(RowAt(table, 16), Pad("    PROJECTED TROUGH AT STEADY STATE=  1.04  MCG/ML", 81));
  EXPECT_EQ(RowAt(table, 18), Pad("    CHOOSE OPTION  ? ", 81));
  EXPECT_EQ(RowAt(table, 19), Pad("         1.  SELECT DIFFERENT DOSE FOR SAME PATIENT", 81));
  EXPECT_EQ(RowAt(table, 20), Pad("         2.  PRINT-OUT CALCULATIONS", 81));
  EXPECT_EQ(RowAt(table, 21), Pad("         3.  RETURN TO MENU", 81));

  const auto ready = FindScreen(r, 16, "MAKE SURE PRINTER IS READY AND ON LINE");
  ASSERT_FALSE(ready.empty());
  EXPECT_EQ(RowAt(ready, 1), Pad(Pad("", 22) + "GENTAMICIN DOSING PROGRAM", 81));
  EXPECT_EQ(TextAt(ready, 4, 5, 28), "ENTER PATIENT LAST NAME= DOE");
  EXPECT_EQ(TextAt(ready, 12, 5, 30), "ENTER PHARMACISTS' NAME= SMITH");
  EXPECT_EQ(TextAt(ready, 17, 27, 5), "Press");

  // Compares the whole printout, so an extra or lost blank line fails too. The paper has its own
  // wording: HOURS, LITERS and M 2 where the screen has HR, L and M2. The 25 blanks after YEARS
  // bring WEIGHT to column 45, in line with SERUM CREATININE below it.
  EXPECT_EQ(r.printed,
            Lines(Join({Head("GENTAMICIN"),
                        {"    AGE:  40  YEARS" + std::string(25, ' ') + "WEIGHT:  154  POUNDS",
                         Pad("    HEIGHT:  70  INCHES", 45) + "SERUM CREATININE:  1  MG/DL", "", "",
                         "    CALCULATED LEAN BODY WEIGHT=  70  KG", "", "",
                         "    CALCULATED BODY SURFACE AREA=  1.87  M 2", "", "",
                         "    CALCULATED CREATININE CLEARANCE=  95.25  ML/MIN/1.73 M 2", "", "",
                         "    THE FOLLOWING PHARMACOKINETIC PARAMETERS WERE CALCULATED FROM",
                         "    POOLED POPULATION DATA",
                         "         ELIMINATION RATE CONSTANT=  .27  1/HR",
                         "         ELIMINATION HALF-LIFE=  2.6  HOURS",
                         "         VOLUME OF DISTRIBUTION=  17.5  LITERS", "", "",
                         "    SUGGESTED LOADING DOSE=  140  MG",
                         "    SUGGESTED MAINTENANCE DOSE=  130  MG",
                         "    SUGGESTED INTERVAL FOR MAINTENANCE=  8  HOURS", "", "",
                         "    PROJECTED STEADY STATE PEAK LEVEL=  7.85  MCG/ML",
                         "    PROJECTED STEADY STATE TROUGH LEVEL=  1.04  MCG/ML"},
                        Foot()})));

  // After the reprint question the options menu is drawn over the report screen.
  const auto& last = r.Last();
  EXPECT_EQ(TextAt(last, 16, 5, 34), "DO YOU WANT TO REPRINT (Y OR N)? n");
  // Row 17 held the "Press" prompt of the printer-ready screen, so this shows that it was wiped
  // before the options menu was drawn.
  EXPECT_EQ(TextAt(last, 17, 1, 80), std::string(80, ' '));
  EXPECT_EQ(TextAt(last, 18, 5, 16), "CHOOSE OPTION  ?");
}

// With choice 2 no question about targets follows the patient, so the space comes straight after
// the confirmation. The same patient and interval as in the test above make the levels easy to
// check: 8 x 120 / 132.4 = 7.25.
TEST(AminodoseSessionTest, LevelsFromAGivenDoseAndItsReport) {
  const auto r = Amino("2\n" + kGentamicinPatient + " 8\n120\n2\n" + kIdentity + " n\n");
  const auto derived = FindScreen(r, 19, "ELIMINATION HALF-LIFE");
  ASSERT_FALSE(derived.empty());
  // Choice 2 shows no targets and no loading dose.
  for (int row : {10, 11, 13, 15, 16}) EXPECT_EQ(RowAt(derived, row), std::string(80, ' ')) << row;
  const auto levels = FindScreen(r, 15, "PROJECTED PEAK");
  ASSERT_FALSE(levels.empty());
  EXPECT_EQ(RowAt(levels, 4), Pad("    ENTER DOSING INTERVAL (HRS)= 8", 81));
  EXPECT_EQ(RowAt(levels, 8), Pad("    ENTER DOSE (MG)= 120", 81));
  EXPECT_EQ(RowAt(levels, 15), Pad("    PROJECTED PEAK AT STEADY STATE=  7.25  MCG/ML", 81));
  EXPECT_EQ(RowAt(levels, 16), Pad("    PROJECTED TROUGH AT STEADY STATE=  .96  MCG/ML", 81));
  // The blank lines on both sides belong to the searched text, so the place of the regimen line in
  // the report is held as well as its words.
  EXPECT_NE(r.printed.find("\r\n\r\n\r\n    DOSAGE REGIMEN EVALUATED=  120  MG EVERY  8  HOURS\r\n\r\n\r\n"
                           "    PROJECTED STEADY STATE PEAK LEVEL=  7.25  MCG/ML\r\n"),
            std::string::npos);
  // A dose the user gave is reported as evaluated, so no line of this report may call it
  // suggested.
  EXPECT_EQ(r.printed.find("SUGGESTED"), std::string::npos);
  // After the report, choice 2 goes back to the regimen entry on a cleared screen.
  EXPECT_EQ(RowAt(r.Last(), 1), Pad(Pad("", 22) + "GENTAMICIN DOSING PROGRAM", 81));
  EXPECT_EQ(RowAt(r.Last(), 4), Pad("    ENTER DOSING INTERVAL (HRS)=", 81));
}

// k is ln(8 / 1) / 6 = .3465736. The true peak takes the measured 8 back over the 30 minutes since
// the infusion ended: 8 x e^(k x .5) = 9.513657. The half-life is exactly 2 hours, because falling
// from 8 to 1 in six hours is three halvings.
TEST(AminodoseSessionTest, AdjustmentFromMeasuredLevelsAndItsReport) {
  // Gentamicin, standard infusion, default targets, no trough before; sample 120 mg, peak 8 drawn
  // 30 minutes after the infusion, trough after 1 six hours later.
  const auto r = Amino("3\n1\nn\nn\n0\ny\n120\n8\n30\n1\n6\ny\n \n8\n100\n2\n" + kIdentity + " n\n");
  ASSERT_GE(r.screens.size(), 10u);
  const auto first = FindScreen(r, 16, "ENTER TROUGH LEVEL BEFORE DOSE");
  ASSERT_FALSE(first.empty());
  EXPECT_EQ(TextAt(first, 4, 10, 25), "SELECT AMINOGLYCOSIDE: ? ");
  EXPECT_EQ(TextAt(first, 11, 10, 43), "TARGER PEAK LEVEL IS SET AT  8  MCG/ML     ");
  EXPECT_EQ(TextAt(first, 12, 10, 39), "TARGET TROUGH LEVEL IS SET AT  1.5  MCG");
  // A trough before the dose of 0 asks no minutes.
  const auto confirm = FindScreen(r, 23, "IS ABOVE CORRECT");
  ASSERT_FALSE(confirm.empty());
  EXPECT_EQ(RowAt(confirm, 18), std::string(80, ' '));
  EXPECT_EQ(RowAt(confirm, 19), std::string(80, ' '));

  const auto results = FindScreen(r, 20, "Press any key");
  ASSERT_FALSE(results.empty());
  EXPECT_EQ(RowAt(results, 10), Pad("    ENTER THE TROUGH AFTER THE DOSE= ? 1", 81));
  EXPECT_EQ(RowAt(results, 14), Pad("    TRUE PEAK=  9.513657", 81));
  EXPECT_EQ(RowAt(results, 15), Pad("    TRUE TROUGH=  0", 81));
  EXPECT_EQ(RowAt(results, 16), Pad("    ELIMINATION RATE CONSTANT=  .3465736", 81));
  // Reads only 30 characters, up to 11.58; digits after that are not compared. The report below
  // shows the same volume rounded to 11.6.
  EXPECT_EQ(TextAt(results, 17, 5, 30), "VOLUME OF DISTRIBUTION=  11.58");
  EXPECT_EQ(TextAt(results, 20, 31, 5), "Press");

  // Cuts off as many characters as the standard head has, so a head of another length shifts the
  // text and fails the comparison below.
  const std::string afterHead = r.printed.substr(Lines(Head("GENTAMICIN")).size());
  EXPECT_EQ(afterHead.substr(0, afterHead.find("    SUGGESTED MAINTENANCE")),
            Lines({Pad("         PEAK LEVEL=  8  MCG/ML", 45) + "TRUE PEAK=  9.513657  MCG/ML",
                   Pad("         TROUGH LEVEL=  1  MCG/ML", 45) + "TRUE TROUGH=  0  MCG/ML",
                   "         ELIMINATION RATE CONSTANT=  .3465736  1/HR",
                   "         ELIMINATION HALF-LIFE=  2  HOURS",
                   "         VOLUME OF DISTRIBUTION=  11.6  LITERS", "", ""}));
  EXPECT_NE(afterHead.find("    SUGGESTED MAINTENANCE DOSE=  100  MG\r\n"
                           "    SUGGESTED INTERVAL FOR MAINTENANCE=  8  HOURS\r\n"),
            std::string::npos);
  // The patient already receives the drug when a dose is adjusted, so the report must have no
  // loading dose line.
  EXPECT_EQ(afterHead.find("LOADING"), std::string::npos);
}

TEST(AminodoseSessionTest, AdjustedTargetsCarryTheAdjustmentTable) {
  // Targets typed on the first screen of the adjustment, before any k is known, are accepted and
  // used by the table: 10 and 2 with k .3465736 give an ideal interval ln 5 / k + 0.5 = 5.14 h.
  const auto r = Amino("3\n1\nn\ny\n10\n2\ny\n0\ny\n120\n8\n30\n1\n6\ny\n \n");
  // The y before 10 asks for other targets and the y after 2 accepts them; the 0 that follows is
  // the trough before the dose.
  const auto first = FindScreen(r, 16, "ENTER TROUGH LEVEL BEFORE DOSE");
  ASSERT_FALSE(first.empty()) << r.Dump(r.screens.size() - 1);
  EXPECT_EQ(TextAt(first, 11, 10, 27), "ENTER TARGET PEAK LEVEL= 10");
  EXPECT_EQ(TextAt(first, 12, 10, 28), "ENTER TARGET TROUGH LEVEL= 2");
  EXPECT_EQ(TextAt(first, 14, 10, 37), "ARE TARGET LEVELS CORRECT (Y OR N)? y");
  EXPECT_EQ(RowAt(first, 24), std::string(80, ' '));
  EXPECT_EQ(RowAt(r.Last(), 9), Pad("    IDEAL DOSING INTERVAL=  5.14  HOURS", 81));
  // (1 - e^-6k) / (1 - e^-0.5k) x 10 x 11.58 L x k x 0.5 h
  EXPECT_EQ(TextAt(r.Last(), 3, 33, 8), " 110.37 ");
}

// 1e30 is not zero, so it passes its own question. It can be judged only once the sample levels
// give k, here ln 8 / 6 again, because e^(k x 1e30) is beyond what a double can hold. The refusal
// therefore comes after the sample's confirmation and leads back to the first screen, where the
// infusion time was typed.
TEST(AminodoseSessionTest, AnInfusionTimeNoLevelsCanUseIsAskedAgainWithTheFirstScreen) {
  const auto r = Amino("3\n1\ny\n1e30\nn\n0\ny\n120\n8\n30\n1\n6\ny\n");
  EXPECT_EQ(RowAt(r.Last(), 24), Pad("INFUSION TIME IS OUT OF RANGE FOR THESE LEVELS", 81));
  EXPECT_EQ(TextAt(r.Last(), 1, 22, 29), "AMINOGLYCOSIDE DOSING PROGRAM");
  EXPECT_EQ(TextAt(r.Last(), 4, 10, 24), "SELECT AMINOGLYCOSIDE: ?");
}

// x, Male and an empty line are the three refused answers before F. The later y and Y show that
// both cases are taken for yes, the second of them being the answer that creatinine is rising. The
// last n refuses the confirmation.
TEST(AminodoseSessionTest, PatientEntryAnswers) {
  // Wrong sex answers are asked again; rising creatinine asks rows 13 and 14; hydration and drug
  // names replace their menus; a new infusion time is asked on row 20.
  const auto r = Amino("1\nx\nMale\n\nF\n132\n64\n70\ny\nY\n2.0\n1.0\n2\n3\n3\ny\n1\nn\n");
  const auto confirm = FindScreen(r, 23, "IS ABOVE CORRECT");
  ASSERT_FALSE(confirm.empty());
  // Nothing of "Male" is left beside the accepted answer.
  EXPECT_EQ(RowAt(confirm, 5), Pad("         SEX (M OR F) F", 81));
  // The answer stands as it was typed, 1.0, while values the program prints itself drop the zero,
  // as in SERUM CREATININE:  1 on the report.
  EXPECT_EQ(TextAt(confirm, 13, 10, 28), "EARLIER SERUM CREATININE 1.0");
  EXPECT_EQ(TextAt(confirm, 14, 10, 42), "NUMBER OF DAYS BETWEEN CREATININE LEVELS 2");
  EXPECT_EQ(TextAt(confirm, 16, 10, 45), "CHOOSE HYDRATION STATUS OF PATIENT: EDEMATOUS");
  // Checked from column 15 on, these rows must be blank beside the chosen names, so no line of the
  // menus is left there.
  for (int row : {17, 19, 21}) EXPECT_EQ(TextAt(confirm, row, 15, 28), std::string(28, ' '));
  EXPECT_EQ(TextAt(confirm, 18, 10, 31), "SELECT AMINOGLYCOSIDE: AMIKACIN");
  EXPECT_EQ(RowAt(confirm, 20), Pad("         ENTER NEW INFUSION TIME IN HOURS:1", 81));
  // "n" at the confirmation clears the screen and asks every question again.
  EXPECT_EQ(RowAt(r.Last(), 1), Pad(Pad("", 22) + "AMINOGLYCOSIDE DOSING PROGRAM", 81));
  EXPECT_EQ(RowAt(r.Last(), 5), Pad("         SEX (M OR F)", 81));
  // Questions appear one at a time, so with the sex question waiting the row below it is still
  // empty.
  EXPECT_EQ(RowAt(r.Last(), 6), std::string(80, ' '));
}

// Values that make a formula undefined are refused with a reason on row 24 and asked again.
TEST(AminodoseSessionTest, UnusableValuesAreRefusedWhereTyped) {
  // The row is where the question stands, and the prompt is the text that must be the last thing
  // on it after the refusal.
  struct Case {
    std::string keys;
    int row;
    std::string prompt, message;
  };
  // Stops before the question whether creatinine is rising, so a case goes on with n for one
  // creatinine or y for two and the days between them.
  const std::string upToCreatinine = "1\nm\n154\n70\n40\nn\n";
  // Runs through the first adjustment screen with default targets and a trough of 0, then gives
  // the dose of 120 and the peak of 8. The next key answers the minutes after the infusion.
  const std::string sampleStart = "3\n1\nn\nn\n0\ny\n120\n8\n";
  // The elimination rate is ln(peak / trough) / hours, so neither the trough after the dose nor
  // the time between the samples may be 0. A target trough of 0 would likewise leave ln(peak /
  // trough) without a value in the ideal interval.
  const Case cases[] = {
      {upToCreatinine + "n\n0\n", 12, "MOST RECENT SERUM CREATININE", "SERUM CREATININE MUST BE GREATER THAN ZERO"},
      {upToCreatinine + "y\n2\n1\n0\n", 14, "NUMBER OF DAYS BETWEEN CREATININE LEVELS",
       "NUMBER OF DAYS BETWEEN CREATININE LEVELS MUST NOT BE ZERO"},
      {upToCreatinine + "n\n1\n2\n1\ny\n0\n", 20, "ENTER NEW INFUSION TIME IN HOURS:", "INFUSION TIME MUST NOT BE ZERO"},
      {"1\n" + kGentamicinPatient + "n\n140\n \n0\n", 10, "ENTER DOSING INTERVAL (HRS)=", "DOSING INTERVAL MUST NOT BE ZERO"},
      {"1\n" + kGentamicinPatient + "y\n8\n0\n", 11, "ENTER TARGET TROUGH LEVEL=", "TARGET TROUGH LEVEL MUST NOT BE ZERO"},
      {sampleStart + "-5\n", 9, "OF THE SAMPLE INFUSION=", "NUMBER OF MINUTES MUST NOT BE NEGATIVE"},
      {sampleStart + "30\n0\n", 10, "ENTER THE TROUGH AFTER THE DOSE= ?", "TROUGH AFTER THE DOSE MUST BE GREATER THAN ZERO"},
      {sampleStart + "30\n1\n0\n", 12, "ENTER THE TIME (HOURS) BETWEEN PEAK AND TROUGH SAMPLES=",
       "TIME BETWEEN PEAK AND TROUGH SAMPLES MUST NOT BE ZERO"},
      {"3\n1\nn\nn\n1.2\n-30\n", 19, "AND THE START OF THE INFUSION=", "NUMBER OF MINUTES MUST NOT BE NEGATIVE"},
  };
  for (const auto& k : cases) {
    const auto r = Amino(k.keys);
    // The keys of each case end with the refused value, so the last screen is the one waiting for
    // that same answer again.
    const auto& s = r.Last();
    EXPECT_EQ(RowAt(s, 24), Pad(k.message, 81)) << k.keys;
    // Asked again at the same place, the refused answer blanked.
    EXPECT_EQ(RowAt(s, k.row).find_last_not_of(' ') + 1, RowAt(s, k.row).find(k.prompt) + k.prompt.size())
        << k.keys << "\n" << r.Dump(r.screens.size() - 1);
  }
  // An accepted answer takes the reason away.
  const auto r = Amino(upToCreatinine + "n\n0\n1\n");
  // Row 24 has to be cleared on acceptance, or the old reason would stand beside a valid answer.
  EXPECT_EQ(RowAt(r.Last(), 24), std::string(80, ' '));
  EXPECT_EQ(TextAt(r.Last(), 12, 10, 30), "MOST RECENT SERUM CREATININE 1");
}

// Here each value passes its own question and only the combination fails, so the keys run on to
// the y that confirms the screen.
TEST(AminodoseSessionTest, UnusableSetsAreRefusedAtTheConfirmation) {
  struct Case {
    std::string keys, message;
    int titleRow;
    std::string askedAgain;
  };
  // Worked through, targets of 1 and 8 give ln(1 / 8) / .27 + .5 = -7.2 hours. Equal targets give
  // ln 1 = 0, which leaves only the half-hour infusion as interval, so they are refused too. A
  // sample peak of 1 with a trough of 2 would give a negative k.
  const Case cases[] = {
      // Height 0 gives a surface area of 0: the patient screen is asked again.
      {"1\nm\n154\n0\n40\nn\nn\n1\n2\n1\nn\ny\n", "HEIGHT AND WEIGHT MUST GIVE A BODY SURFACE AREA ABOVE ZERO", 5, "SEX (M OR F)"},
      // A creatinine of 60 leaves a clearance whose elimination rate rounds to 0.
      {"2\nm\n154\n70\n40\nn\nn\n60\n2\n1\nn\ny\n", "CREATININE CLEARANCE TOO LOW: ELIMINATION RATE CONSTANT IS ZERO", 5, "SEX (M OR F)"},
      // A peak not above the trough after the dose: the sample screen is asked again.
      {"3\n1\nn\nn\n0\ny\n120\n1\n30\n2\n6\ny\n", "PEAK LEVEL MUST BE ABOVE THE TROUGH AFTER THE DOSE", 4, "ENTER THE DOSE (MG) OF THE SAMPLE INFUSION="},
      // A target trough above the target peak gives an ideal interval below zero: the targets are
      // asked again.
      {"1\n" + kGentamicinPatient + "y\n1\n8\ny\n", "TARGET TROUGH LEVEL MUST BE BELOW THE TARGET PEAK LEVEL", 10, "ENTER TARGET PEAK LEVEL="},
      {"1\n" + kGentamicinPatient + "y\n8\n8\ny\n", "TARGET TROUGH LEVEL MUST BE BELOW THE TARGET PEAK LEVEL", 10, "ENTER TARGET PEAK LEVEL="},
  };
  for (const auto& k : cases) {
    const auto r = Amino(k.keys);
    const auto& s = r.Last();
    // The reason must still be on row 24 after the questions have been drawn again, so it has to
    // outlast any clearing of the screen.
    EXPECT_EQ(RowAt(s, 24), Pad(k.message, 81)) << k.keys << "\n" << r.Dump(r.screens.size() - 1);
    EXPECT_NE(RowAt(s, k.titleRow).find(k.askedAgain), std::string::npos) << r.Dump(r.screens.size() - 1);
  }
}

TEST(AminodoseSessionTest, OptionsMenuDispatch) {
  // Ends where the options menu waits for its first answer; both runs below add their choices to
  // it.
  const std::string toOptions = "1\n" + kGentamicinPatient + "n\n140\n \n8\n130\n";
  // 0, 4 and 2.5 are asked again at row 18, column 20, each blanked first; 1 shows the table again
  // with the same values.
  auto r = Amino(toOptions + "0\n4\n2.5\n1\n");
  // Looks for the first screen with the options question instead of counting on a fixed index, so
  // the number of screens before it may change.
  size_t firstAsked = 0;
  while (firstAsked < r.screens.size() && TextAt(r.screens[firstAsked], 18, 5, 13) != "CHOOSE OPTION") {
    ++firstAsked;
  }
  // Four screens are needed: one before the first answer and one after each of the three refusals.
  // If the question was never found, firstAsked equals the size and this fails before the loop
  // reads past the end.
  ASSERT_LE(firstAsked + 4, r.screens.size());
  for (size_t i = firstAsked; i < firstAsked + 4; ++i) {
    EXPECT_EQ(RowAt(r.screens[i], 18), Pad("    CHOOSE OPTION  ? ", 81)) << r.Dump(i);
  }
  // Row 3 is the table's first line, for 6 hours. It must be the same as before, while row 10
  // waits for a new interval with the earlier 8 gone.
  EXPECT_EQ(RowAt(r.Last(), 3), RowAt(FindScreen(r, 16, "PROJECTED TROUGH"), 3));
  EXPECT_EQ(RowAt(r.Last(), 10), Pad("    ENTER DOSING INTERVAL (HRS)=", 81));
  // 3 empties the record: a new initial dose asks every value again from empty fields.
  r = Amino(toOptions + "3\n1\n");
  // The trailing blank is part of the comparison: an m kept from the first patient would stand
  // near it.
  EXPECT_EQ(TextAt(r.Last(), 5, 10, 13), "SEX (M OR F) ");
  EXPECT_EQ(RowAt(r.Last(), 6), std::string(80, ' '));
}

// After y the printer-ready key is asked for again, hence the second space, and n ends the
// reprints. The two halves of the output must be equal byte for byte.
TEST(AminodoseSessionTest, ReprintSendsTheWholeReportAgain) {
  const auto r = Amino("1\n" + kGentamicinPatient + "n\n140\n \n8\n130\n2\n" + kIdentity + " y\n n\n");
  const auto once = r.printed.substr(0, r.printed.size() / 2);
  EXPECT_EQ(r.printed, once + once);
  // Each copy ends with a form feed and a line end, so the next one starts on a new page. With
  // nothing printed, substr would throw here, so an empty output cannot pass.
  EXPECT_EQ(once.substr(once.size() - 3), "\f\r\n");
}

TEST(AminodoseSessionTest, RowTwentyFourSaysWhereTheReportWentUntilTheAnswer) {
  // mkdtemp writes the folder's real name over the X's, so this must be a writable array and not a
  // pointer to a literal.
  char folder[] = "/tmp/dosing-where-XXXXXX";
  ASSERT_NE(mkdtemp(folder), nullptr);
  const std::string file = std::string(folder) + "/ward.prn";
  const auto r = RunSession(aminoglycoside::Run,
                            "1\n" + kGentamicinPatient + "n\n140\n \n8\n130\n2\n" + kIdentity + " n\n",
                            file);
  const auto reprint = FindScreen(r, 16, "DO YOU WANT TO REPRINT (Y OR N)? ");
  ASSERT_FALSE(reprint.empty());
  // The message is 51 characters long with this path, so it fits the row and the path is shown
  // whole.
  EXPECT_EQ(RowAt(reprint, 24), Pad("REPORT WRITTEN TO " + file, 81));
  // Answered: the options menu stands, and the line is gone.
  EXPECT_EQ(TextAt(r.Last(), 18, 5, 14), "CHOOSE OPTION ");
  EXPECT_EQ(RowAt(r.Last(), 24), std::string(80, ' '));
  std::filesystem::remove_all(folder);
}

// The folder does not exist, so opening the file fails once the space is pressed. Unshortened, the
// message would take 89 characters on a row of 80; with the path cut to "...folder/report.prn" it
// takes 79.
TEST(AminodoseSessionTest, APrinterThatCannotBeOpenedIsReportedAndTheConsultationGoesOn) {
  const auto r = RunSession(aminoglycoside::Run,
                            "1\n" + kGentamicinPatient + "n\n140\n \n8\n130\n2\n" + kIdentity + " ",
                            "/nonexistent-folder/report.prn");
  const auto& s = r.Last();
  // The path is shortened from its start so that the reason stands whole on the one row.
  EXPECT_EQ(RowAt(s, 24),
            Pad("REPORT NOT PRINTED: CANNOT OPEN ...folder/report.prn: No such file or directory", 81));
  // The reprint question still comes after the failure, so the user can try again or go on.
  EXPECT_EQ(TextAt(s, 16, 5, 33), "DO YOU WANT TO REPRINT (Y OR N)? ");
}

}  // namespace
