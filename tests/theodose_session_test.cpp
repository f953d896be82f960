// Whole theodose sessions on the scripted backend: keys in, screens and printer bytes out.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/frame/program.h"
#include "tests/session.h"
#include "theophylline/flow.h"

namespace {

using dosing::TodayText;
using dosing::testing::FindScreen;
using dosing::testing::Lines;
using dosing::testing::Pad;
using dosing::testing::RowAt;
using dosing::testing::RunSession;
using dosing::testing::SessionResult;
using dosing::testing::TextAt;
using Snapshot = std::vector<std::string>;

// The man of the initial-dose example: 72 in, 200 lb, 40 years; then non-smoker, no heart or liver
// disease, no prior therapy, confirmed.
const std::string kMan = "m\n200\n72\n40\n";
const std::string kNoConditions = "n\nN\nn\ny\n";
// A man whose lean body weight is 70 kg (154 lb, 70 in), confirmed; calculations 2 to 4.
const std::string kSeventyKg = "m\n154\n70\n40\ny\n";
// Chiou: 40 mg/h, levels 8 then 10 mcg/mL 6 hours apart; linear: 40 mg/h and 8 mcg/mL. Each
// confirmed, then the pause ended with Enter.
const std::string kChiou = "1\n40\n8\n10\n6\ny\n\n";
const std::string kLinear = "2\n40\n8\ny\n\n";
const std::string kIdentity = "DOE\nJOHN\n12345\n401\nSMITH\ny\n";

SessionResult Theo(const std::string& keys) { return RunSession(theophylline::Run, keys); }

std::string Row(const std::string& text) { return Pad(text, 81); }
std::string Blank() { return std::string(80, ' '); }
const std::string kTitle = Row(std::string(21, ' ') + "AMINOPHYLLINE DOSING PROGRAM");

// The first snapshot taken after the one that holds the text at the row, or an empty one.
size_t IndexOf(const SessionResult& r, int row, const std::string& text, size_t from = 0) {
  for (size_t i = from; i < r.screens.size(); ++i) {
    if (RowAt(r.screens[i], row).find(text) != std::string::npos) return i;
  }
  return r.screens.size();
}

TEST(TheodoseSessionTest, MainMenuAndItsEnd) {
  // 0, 6, 2.5 and "abc" are asked again at row 20, column 25, the earlier answer blanked; 5 clears the
  // screen and ends the program.
  const auto r = Theo("0\n6\n2.5\nabc\n5\n");
  ASSERT_EQ(r.screens.size(), 6u);
  const auto& menu = r.screens[0];
  EXPECT_EQ(RowAt(menu, 1), kTitle);
  EXPECT_EQ(RowAt(menu, 8), Row(Pad("", 14) + " 1.  CALCULATE INITIAL IV AMINOPHYLLINE DOSE"));
  EXPECT_EQ(RowAt(menu, 10), Row(Pad("", 14) + " 2.  ADJUST IV AMINOPHYLLINE MAINTENANCE DOSE"));
  EXPECT_EQ(RowAt(menu, 12),
            Row(Pad("", 14) + " 3.  CONVERT FROM IV AMINOPHYLLINE TO ORAL THEO-DUR"));
  EXPECT_EQ(RowAt(menu, 14), Row(Pad("", 14) + " 4.  ADJUST ORAL THEO-DUR MAINTENANCE DOSE"));
  EXPECT_EQ(RowAt(menu, 16), Row(Pad("", 14) + " 5.  RETURN TO MAIN MENU"));
  EXPECT_EQ(RowAt(menu, 20), Row(Pad("", 25) + " ENTER NUMBER OF OPTION? "));
  EXPECT_NE(TextAt(menu, 23, 25, 1), " ");
  for (size_t i = 1; i <= 4; ++i) {
    EXPECT_EQ(RowAt(r.screens[i], 20), RowAt(menu, 20)) << i;
    EXPECT_EQ(RowAt(r.screens[i], 21), Blank()) << i;
  }
  EXPECT_EQ(RowAt(r.screens[3], 24), Blank());
  EXPECT_EQ(RowAt(r.screens[4], 24), Row("?Redo from start"));
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.chainTo, "");
  for (int row = 1; row <= 25; ++row) EXPECT_EQ(RowAt(r.Last(), row), Blank()) << row;
}

// An answer stays on its own row: the keys past column 80 are refused, so the next question's row
// shows only its own answer, and a number is used as the row shows it.
TEST(TheodoseSessionTest, ALongAnswerNeverRunsOntoTheNextQuestion) {
  const std::string longName = std::string(99, 'R');
  const auto named = Theo("1\n" + kMan + kNoConditions + "466\n39\n2\n" + longName + "\nJO\n");
  const auto identity = FindScreen(named, 6, "FIRST NAME= JO");
  ASSERT_FALSE(identity.empty());
  EXPECT_EQ(RowAt(identity, 5), Row(std::string(9, ' ') + "LAST NAME= " + std::string(60, 'R')));
  EXPECT_EQ(RowAt(named.Last(), 6), Row(std::string(9, ' ') + "FIRST NAME= JO"));
  EXPECT_EQ(RowAt(identity, 6), Row(std::string(9, ' ') + "FIRST NAME= JO"));

  // 120 zeros and 150 for the weight: only the 54 zeros its row holds are taken, a weight of 0,
  // refused where it is typed; 150 blanks and 150 likewise give an empty answer, 0. The height's
  // row shows only the height.
  for (const std::string& weight : {std::string(120, '0') + "150", std::string(150, ' ') + "150"}) {
    const auto r = Theo("1\nm\n" + weight + "\n200\n70\n40\n");
    const auto refused = FindScreen(r, 24, "WEIGHT MUST BE GREATER THAN ZERO");
    ASSERT_FALSE(refused.empty()) << weight.size();
    EXPECT_EQ(RowAt(refused, 7), Row(std::string(9, ' ') + "WEIGHT IN POUNDS ")) << weight.size();
    EXPECT_EQ(RowAt(refused, 8), Blank()) << weight.size();
    EXPECT_EQ(RowAt(r.Last(), 7), Row(std::string(9, ' ') + "WEIGHT IN POUNDS 200"));
    EXPECT_EQ(RowAt(r.Last(), 8), Row(std::string(9, ' ') + "HEIGHT IN INCHES 70"));
  }
}

TEST(TheodoseSessionTest, PatientScreenShowsOnlyWhatIsUsed) {
  // "male" then "M"; a weight of 154,5 then -5 then 200; "yes" then "n"; then "n" at the
  // confirmation asks everything again.
  const auto r = Theo("1\nmale\nM\n154,5\n-5\n200\n72\n40\nyes\nn\nn\nn\nn\n" + kMan +
                      kNoConditions);
  const size_t confirm = IndexOf(r, 14, "IS ABOVE CORRECT (Y OR N) ? ");
  ASSERT_LT(confirm, r.screens.size());
  const auto& s = r.screens[confirm];
  EXPECT_EQ(RowAt(s, 1), kTitle);
  EXPECT_EQ(RowAt(s, 4), Row("    ENTER THE FOLLOWING PATIENT PARAMETERS"));
  EXPECT_EQ(RowAt(s, 6), Row("         SEX (M OR F) M"));
  EXPECT_EQ(RowAt(s, 7), Row("         WEIGHT IN POUNDS 200"));
  EXPECT_EQ(RowAt(s, 8), Row("         HEIGHT IN INCHES 72"));
  EXPECT_EQ(RowAt(s, 9), Row("         AGE IN YEARS 40"));
  EXPECT_EQ(RowAt(s, 10), Row("         SMOKER (Y OR N) ? n"));
  EXPECT_EQ(RowAt(s, 11), Row("         ACTIVE CHF OR LIVER DYSFUNCTION (Y OR N) ? n"));
  EXPECT_EQ(RowAt(s, 12), Row("         PRIOR THEOPHYLLINE THERAPY (Y OR N) ? n"));
  EXPECT_EQ(RowAt(s, 24), Blank());
  // Each refused weight had its reason on row 24 while it was asked again.
  const size_t redo = IndexOf(r, 24, "?Redo from start");
  ASSERT_LT(redo, r.screens.size());
  EXPECT_EQ(RowAt(r.screens[redo], 7), Row("         WEIGHT IN POUNDS"));
  EXPECT_EQ(RowAt(r.screens[redo + 1], 24), Row("WEIGHT MUST BE GREATER THAN ZERO"));
  EXPECT_EQ(RowAt(r.screens[redo + 1], 7), Row("         WEIGHT IN POUNDS"));
  // "n" at the confirmation: a cleared screen and the first question again.
  const auto& again = r.screens[confirm + 1];
  EXPECT_EQ(RowAt(again, 6), Row("         SEX (M OR F)"));
  for (int row = 7; row <= 14; ++row) EXPECT_EQ(RowAt(again, row), Blank()) << row;

  // Calculations 2 to 4 never ask the three conditions.
  for (const char* calculation : {"2\n", "3\n", "4\n"}) {
    const auto other = Theo(std::string(calculation) + "f\n120\n64\n30\n");
    EXPECT_EQ(RowAt(other.Last(), 10), Blank()) << calculation;
    EXPECT_EQ(RowAt(other.Last(), 14), Row("    IS ABOVE CORRECT (Y OR N) ? ")) << calculation;
  }
}

TEST(TheodoseSessionTest, InitialDoseScreens) {
  auto r = Theo("1\n" + kMan + kNoConditions + "466\n39\n");
  const Snapshot s = r.Last();
  EXPECT_EQ(RowAt(s, 1), kTitle);
  EXPECT_EQ(RowAt(s, 3), Row("    LEAN BODY WEIGHT=  77.6 KG"));
  EXPECT_EQ(RowAt(s, 5), Row("    IDEAL LOADING DOSE=  466 MG OF AMINOPHYLLINE ( 6  MG/KG)"));
  EXPECT_EQ(RowAt(s, 7), Row("    ENTER ACTUAL LOADING DOSE (MG)= 466"));
  EXPECT_EQ(RowAt(s, 9), Row("    IDEAL MAINTENANCE DOSE=  39 MG OF AMINOPHYLLINE PER HOUR"));
  EXPECT_EQ(RowAt(s, 10), Row("         (0.5 MG/KG/HOUR)"));
  EXPECT_EQ(RowAt(s, 12), Row("    ENTER ACTUAL MAINTENANCE DOSE (MG/HOUR)= ? 39"));
  EXPECT_EQ(RowAt(s, 14), Row("    TIME TO REACH STEADY STATE=  31.6 HOURS"));
  EXPECT_EQ(RowAt(s, 15), Blank());
  EXPECT_EQ(RowAt(s, 16), Row("ENTER OPTION"));
  EXPECT_EQ(RowAt(s, 17), Row("    1.  SELECT DIFFERENT DOSE FOR SAME PATIENT"));
  EXPECT_EQ(RowAt(s, 18), Row("    2.  PRINT-OUT CALCULATIONS"));
  EXPECT_EQ(RowAt(s, 19), Row("    3.  RETURN TO THEOPHYLLINE MENU"));
  EXPECT_EQ(RowAt(s, 20), Row("? "));

  // The smoker: 62.08 mg/h at 0.8 mg/kg/h, 19.7 hours to steady state whatever rate is typed.
  r = Theo("1\n" + kMan + "y\nn\nn\ny\n466\n100\n");
  EXPECT_EQ(RowAt(r.Last(), 9), Row("    IDEAL MAINTENANCE DOSE=  62 MG OF AMINOPHYLLINE PER HOUR"));
  EXPECT_EQ(RowAt(r.Last(), 10), Row("         (0.8 MG/KG/HOUR)"));
  EXPECT_EQ(RowAt(r.Last(), 14), Row("    TIME TO REACH STEADY STATE=  19.7 HOURS"));

  // A negative dose is refused in place; option 4 and 1.5 print the options again below; option 1
  // draws the screen again for the same patient, its questions empty.
  r = Theo("1\n" + kMan + kNoConditions + "-466\n466\n39\n4\n1.5\n1\n");
  const size_t refused = IndexOf(r, 24, "LOADING DOSE MUST NOT BE NEGATIVE");
  ASSERT_LT(refused, r.screens.size());
  EXPECT_EQ(RowAt(r.screens[refused], 7), Row("    ENTER ACTUAL LOADING DOSE (MG)="));
  EXPECT_EQ(RowAt(r.screens[refused + 1], 24), Blank());
  const auto twice = FindScreen(r, 19, "? 1.5");
  ASSERT_FALSE(twice.empty());
  EXPECT_EQ(RowAt(twice, 9), Row("ENTER OPTION"));
  EXPECT_EQ(RowAt(twice, 13), Row("? 4"));
  EXPECT_EQ(RowAt(twice, 14), Blank());
  EXPECT_EQ(RowAt(twice, 15), Row("ENTER OPTION"));
  EXPECT_EQ(RowAt(twice, 21), Row("ENTER OPTION"));
  EXPECT_EQ(RowAt(twice, 24), Row("    3.  RETURN TO THEOPHYLLINE MENU"));
  EXPECT_EQ(RowAt(twice, 25), Row("? "));
  EXPECT_EQ(RowAt(r.Last(), 3), Row("    LEAN BODY WEIGHT=  77.6 KG"));
  EXPECT_EQ(RowAt(r.Last(), 7), Row("    ENTER ACTUAL LOADING DOSE (MG)= "));
  EXPECT_EQ(RowAt(r.Last(), 9), Blank());
}

std::string TableRow(int target, int rate) {
  return Row(Pad(Pad("", 11) + " " + std::to_string(target) + "  MCG/ML", 40) +
             (rate < 100 ? " " : "") + std::to_string(rate) + " MG/HR");
}

TEST(TheodoseSessionTest, InfusionAdjustmentByChiou) {
  const auto r = Theo("2\n" + kSeventyKg + kChiou + "62\n");
  const size_t confirm = IndexOf(r, 8, "IS ABOVE CORRECT (Y OR N) ? ");
  ASSERT_LT(confirm, r.screens.size());
  const auto& entry = r.screens[confirm];
  EXPECT_EQ(RowAt(entry, 1), kTitle);
  EXPECT_EQ(RowAt(entry, 3), Row("    ENTER AMINOPHYLLINE INFUSION RATE (MG/HR)= 40"));
  EXPECT_EQ(RowAt(entry, 4), Row("    ENTER FIRST SERUM THEOPHYLLINE LEVEL (MCG/ML )= 8"));
  EXPECT_EQ(RowAt(entry, 5), Row("    ENTER SECOND SERUM THEOPHYLLINE LEVEL (MCG/ML )= 10"));
  EXPECT_EQ(RowAt(entry, 6), Row("    ENTER NUMBER OF HOURS BETWEEN LEVELS= 6"));

  const auto& parameters = r.screens[confirm + 1];
  EXPECT_EQ(RowAt(parameters, 6), RowAt(entry, 6));
  EXPECT_EQ(RowAt(parameters, 8), Row("    VOLUME OF DISTRIBUTION= 35.0 LITERS"));
  EXPECT_EQ(RowAt(parameters, 9), Row("    CLEARANCE=   3.1 L/HR"));
  EXPECT_EQ(RowAt(parameters, 10), Row("    ELIMINATION RATE CONSTANT= 0.090 1/HR"));
  EXPECT_EQ(RowAt(parameters, 11), Row("    ELIMINATION HALF-LIFE=  7.7 HOURS"));
  EXPECT_EQ(RowAt(parameters, 17), Row(Pad("", 27) + "Press any key to continue. . . . . ."));

  const auto& table = r.screens[confirm + 2];
  EXPECT_EQ(RowAt(table, 1), kTitle);
  EXPECT_EQ(RowAt(table, 3), Row(Pad("", 10) + "TARGET LEVEL                 INFUSION RATE"));
  const int rates[] = {31, 35, 38, 41, 44, 47, 50, 54, 57, 60};
  for (int step = 1; step <= 10; ++step) {
    EXPECT_EQ(RowAt(table, step + 4), TableRow(9 + step, rates[step - 1])) << step;
  }
  EXPECT_EQ(RowAt(table, 17), Row("    ENTER A RECOMMENDED INFUSION RATE "));

  // 62 mg/h raises 0.3143 mg/kg/h: the warning, then the options, which scroll the screen by one.
  const auto& warned = r.Last();
  EXPECT_EQ(RowAt(warned, 16), Row("    ENTER A RECOMMENDED INFUSION RATE 62"));
  EXPECT_EQ(RowAt(warned, 18),
            Row("    W A R N I N G - Your new rate exceeds maximum recommended increase of:"));
  EXPECT_EQ(RowAt(warned, 19), Row(Pad("", 44) + "0.3mg/kg/hr"));
  EXPECT_EQ(RowAt(warned, 21), Row("ENTER OPTION"));
  EXPECT_EQ(RowAt(warned, 25), Row("? "));

  // "n" at the entry's confirmation asks the rate, both levels and the hours again (the method is
  // not asked); option 1 after the warning shows the table again with the warning gone.
  const auto again = Theo("2\n" + kSeventyKg + "1\n50\n9\n9\n3\nn\n40\n8\n10\n6\ny\n\n62\n1\n");
  const size_t redone = IndexOf(again, 8, "IS ABOVE CORRECT (Y OR N) ? ");
  ASSERT_LT(redone + 1, again.screens.size());
  EXPECT_EQ(RowAt(again.screens[redone], 3), Row("    ENTER AMINOPHYLLINE INFUSION RATE (MG/HR)= 50"));
  EXPECT_EQ(RowAt(again.screens[redone + 1], 3), Row("    ENTER AMINOPHYLLINE INFUSION RATE (MG/HR)= "));
  EXPECT_EQ(RowAt(again.screens[redone + 1], 4), Blank());
  int methodMenus = 0;
  for (const auto& screen : again.screens) {
    methodMenus += RowAt(screen, 20).find("ENTER NUMBER OF CHOICE") != std::string::npos;
  }
  EXPECT_EQ(methodMenus, 1);
  EXPECT_EQ(RowAt(FindScreen(again, 17, "Press any key"), 9), Row("    CLEARANCE=   3.1 L/HR"));
  const auto& redrawn = again.Last();
  EXPECT_EQ(RowAt(redrawn, 1), kTitle);
  EXPECT_EQ(RowAt(redrawn, 5), TableRow(10, 31));
  EXPECT_EQ(RowAt(redrawn, 17), Row("    ENTER A RECOMMENDED INFUSION RATE "));
  for (int row = 18; row <= 25; ++row) EXPECT_EQ(RowAt(redrawn, row), Blank()) << row;
}

TEST(TheodoseSessionTest, InfusionAdjustmentByTheLinearMethod) {
  // 60 mg/h raises 0.2857 mg/kg/h: no warning. Option 1 draws the table again with the same
  // clearance and asks only the rate.
  const auto r = Theo("2\n" + kSeventyKg + kLinear + "60\n1\n");
  const size_t parameters = IndexOf(r, 17, "Press any key");
  ASSERT_LT(parameters + 1, r.screens.size());
  EXPECT_EQ(RowAt(r.screens[parameters], 6), Row("    ENTER SERUM THEOPHYLLINE LEVEL (MCG/ML)= 8"));
  EXPECT_EQ(RowAt(r.screens[parameters], 4), Blank());
  EXPECT_EQ(RowAt(r.screens[parameters], 8), Row("    VOLUME OF DISTRIBUTION= 31.5 LITERS"));
  EXPECT_EQ(RowAt(r.screens[parameters], 9), Row("    CLEARANCE=   5.0 L/HR"));
  EXPECT_EQ(RowAt(r.screens[parameters], 10), Row("    ELIMINATION RATE CONSTANT= 0.159 1/HR"));
  EXPECT_EQ(RowAt(r.screens[parameters], 11), Row("    ELIMINATION HALF-LIFE=  4.4 HOURS"));
  const auto& options = r.screens[parameters + 2];
  EXPECT_EQ(RowAt(options, 17), Row("    ENTER A RECOMMENDED INFUSION RATE 60"));
  EXPECT_EQ(RowAt(options, 18), Blank());
  EXPECT_EQ(RowAt(options, 19), Row("ENTER OPTION"));
  EXPECT_EQ(RowAt(options, 23), Row("? "));
  const auto& again = r.Last();
  for (int step = 1; step <= 10; ++step) {
    EXPECT_EQ(RowAt(again, step + 4), TableRow(9 + step, 45 + 5 * step)) << step;
  }
  EXPECT_EQ(RowAt(again, 17), Row("    ENTER A RECOMMENDED INFUSION RATE "));
  EXPECT_EQ(RowAt(again, 19), Blank());
}

TEST(TheodoseSessionTest, MethodMenu) {
  // 0 and 4 redraw the whole menu; 3 empties the record and shows the main menu.
  const auto r = Theo("3\n" + kSeventyKg + "0\n4\n3\n");
  const size_t first = IndexOf(r, 20, "ENTER NUMBER OF CHOICE: ");
  ASSERT_LT(first + 3, r.screens.size());
  const auto& menu = r.screens[first];
  EXPECT_EQ(RowAt(menu, 1), kTitle);
  EXPECT_EQ(RowAt(menu, 5), Row(Pad("", 9) + "CHOOSE ONE METHOD FOR ADJUSTING THE MAINTENANCE DOSAGE"));
  EXPECT_EQ(RowAt(menu, 9), Row(Pad("", 9) + "1.  CHIOU METHOD        - Non-steady state kinetics"));
  EXPECT_EQ(RowAt(menu, 10),
            Row(Pad("", 9) + "      Requires two levels: 1 and 7 hours after start of infusion"));
  EXPECT_EQ(RowAt(menu, 12), Row(Pad("", 9) + "2.  LINEAR METHOD       - Steady state kinetics"));
  EXPECT_EQ(RowAt(menu, 13), Row(Pad("", 9) +
                                 "      Requires one serum level at steady state during constant infusion"));
  EXPECT_EQ(RowAt(menu, 14),
            Row(Pad("", 9) + "      Or one level 3 to 7 hours after the morning dose of Theo-Dur"));
  EXPECT_EQ(RowAt(menu, 16), Row(Pad("", 9) + "3.  RETURN TO THEOPHYLLINE MENU"));
  EXPECT_EQ(RowAt(menu, 20), Row(Pad("", 9) + "              ENTER NUMBER OF CHOICE: "));
  EXPECT_EQ(r.screens[first + 1], menu);
  EXPECT_EQ(r.screens[first + 2], menu);
  EXPECT_EQ(RowAt(r.Last(), 20), Row(Pad("", 25) + " ENTER NUMBER OF OPTION? "));
  // The next calculation asks for the patient again, from empty fields.
  const auto next = Theo("3\n" + kSeventyKg + "3\n4\n");
  EXPECT_EQ(RowAt(next.Last(), 6), Row("         SEX (M OR F) "));
  EXPECT_EQ(RowAt(next.Last(), 7), Blank());
}

TEST(TheodoseSessionTest, TheoDurTablesScrollFromTheLastRow) {
  // Calculation 3 by the linear method: the salt factor 0.79, 316 mg every 8 hours at 10 mcg/mL.
  auto r = Theo("3\n" + kSeventyKg + kLinear + "600\n8\n");
  const size_t dose = IndexOf(r, 25, "          DOSE IN MG ");
  ASSERT_LT(dose, r.screens.size());
  const auto& s = r.screens[dose];
  EXPECT_EQ(RowAt(s, 1), Blank());
  EXPECT_EQ(RowAt(s, 2), Row(Pad("", 15) + "TARGET LEVEL       DOSE        INTERVAL"));
  const auto line = [](int target, const char* dose, int interval) {
    return Row(Pad(Pad("", 15) + " " + std::to_string(target) + "  MCG/ML", 32) + dose +
               " MG   EVERY  " + std::to_string(interval) + "  HOURS");
  };
  EXPECT_EQ(RowAt(s, 3), line(10, " 316", 8));
  EXPECT_EQ(RowAt(s, 4), line(10, " 474", 12));
  EXPECT_EQ(RowAt(s, 13), line(15, " 474", 8));
  EXPECT_EQ(RowAt(s, 14), line(15, " 711", 12));
  EXPECT_EQ(RowAt(s, 21), line(19, " 600", 8));
  EXPECT_EQ(RowAt(s, 22), line(19, " 901", 12));
  EXPECT_EQ(RowAt(s, 23), Blank());
  EXPECT_EQ(RowAt(s, 24), Row("     ENTER A RECOMMENDED DOSE AND INTERVAL"));
  const auto& options = r.Last();
  EXPECT_EQ(RowAt(options, 18), Row("          DOSE IN MG 600"));
  EXPECT_EQ(RowAt(options, 19), Row("          INTERVAL IN HOURS 8"));
  EXPECT_EQ(RowAt(options, 21), Row("ENTER OPTION"));
  EXPECT_EQ(RowAt(options, 25), Row("? "));

  // Calculation 4, no method menu and no rate: 600 mg a day at 10 mcg/mL.
  r = Theo("4\n" + kSeventyKg + "600\n10\ny\n\n-300\n300\n12\n");
  const size_t entry = IndexOf(r, 8, "IS ABOVE CORRECT (Y OR N) ? ");
  ASSERT_LT(entry + 1, r.screens.size());
  EXPECT_EQ(RowAt(r.screens[entry], 3), Row("    ENTER TOTAL DAILY THEO-DUR DOSE (MG)= 600"));
  EXPECT_EQ(RowAt(r.screens[entry], 6), Row("    ENTER SERUM THEOPHYLLINE LEVEL (MCG/ML)= 10"));
  EXPECT_EQ(FindScreen(r, 20, "ENTER NUMBER OF CHOICE").size(), 0u);
  const auto& parameters = r.screens[entry + 1];
  EXPECT_EQ(RowAt(parameters, 8), Row("    VOLUME OF DISTRIBUTION= 31.5 LITERS"));
  EXPECT_EQ(RowAt(parameters, 9), Row("    CLEARANCE=   2.5 L/HR"));
  EXPECT_EQ(RowAt(parameters, 10), Row("    ELIMINATION RATE CONSTANT= 0.079 1/HR"));
  EXPECT_EQ(RowAt(parameters, 11), Row("    ELIMINATION HALF-LIFE=  8.7 HOURS"));
  const auto& table = r.screens[entry + 2];
  EXPECT_EQ(RowAt(table, 3), line(10, " 200", 8));
  EXPECT_EQ(RowAt(table, 4), line(10, " 300", 12));
  EXPECT_EQ(RowAt(table, 13), line(15, " 300", 8));
  EXPECT_EQ(RowAt(table, 14), line(15, " 450", 12));
  EXPECT_EQ(RowAt(table, 21), line(19, " 380", 8));
  EXPECT_EQ(RowAt(table, 22), line(19, " 570", 12));
  // A negative dose has its reason on the next row and the question below it.
  const auto& refused = r.screens[entry + 3];
  EXPECT_EQ(RowAt(refused, 23), Row("          DOSE IN MG -300"));
  EXPECT_EQ(RowAt(refused, 24), Row("DOSE MUST NOT BE NEGATIVE"));
  EXPECT_EQ(RowAt(refused, 25), Row("          DOSE IN MG "));
}

// The report's head for the 70 kg man of calculations 2 to 4, up to its calculated lean body weight
// and the empty line under it.
std::vector<std::string> HeadLines(const std::string& age, const std::string& weight,
                                   const std::string& height) {
  return {"",
          "",
          "\x1b" "I1",
          "\x0e" + Pad("", 6) + "THEOPHYLLINE DOSING CONSULTATION",
          Pad("", 30) + "KVR HOSPITAL PHARMACY",
          "",
          "",
          "\x0e" + Pad("", 4) + "PATIENT DATA",
          Pad("    PATIENT: DOE, JOHN", 45) + "ADMITTING NUMBER: 12345",
          Pad("    ROOM NUMBER: 401", 45) + "DATE: " + TodayText(),
          Pad("    AGE:  " + age + "  YEARS", 45) + "WEIGHT:  " + weight + "  LBS",
          "    HEIGHT:  " + height + "  INCHES"};
}

std::string Report(std::vector<std::string> head, const std::vector<std::string>& rest) {
  head.insert(head.end(), rest.begin(), rest.end());
  for (const char* line : {"", "", "", "", "", "    KINETIC CONSULTATION PROVIDED BY: SMITH ,RPH",
                           "\f"}) {
    head.push_back(line);
  }
  return Lines(head);
}

const std::vector<std::string> kCalculatedData70 = {
    "", "", "\x0e" + Pad("", 4) + "CALCULATED DATA", "    CALCULATED LEAN BODY WEIGHT:  70.0 KG",
    ""};

std::vector<std::string> Join(std::initializer_list<std::vector<std::string>> parts) {
  std::vector<std::string> all;
  for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

TEST(TheodoseReportTest, InitialDoseReportPrintedThreeTimes) {
  const auto r = Theo("1\n" + kMan + kNoConditions + "466\n39\n2\n" + kIdentity + "y\ny\nn\n");
  const auto identity = FindScreen(r, 16, "DO YOU WANT A REPRINT (Y OR N)? ");
  ASSERT_FALSE(identity.empty());
  EXPECT_EQ(RowAt(identity, 1), kTitle);
  EXPECT_EQ(RowAt(identity, 3), Row("    ENTER PATIENT INFORMATION"));
  EXPECT_EQ(RowAt(identity, 5), Row("         LAST NAME= DOE"));
  EXPECT_EQ(RowAt(identity, 6), Row("         FIRST NAME= JOHN"));
  EXPECT_EQ(RowAt(identity, 7), Row("         ADMITTING NUMBER= 12345"));
  EXPECT_EQ(RowAt(identity, 8), Row("         ROOM NUMBER= 401"));
  EXPECT_EQ(RowAt(identity, 10), Row("    ENTER PHARMACISTS' NAME= SMITH"));
  EXPECT_EQ(RowAt(identity, 14), Row("    IS ABOVE CORRECT (Y OR N) ? y"));
  EXPECT_EQ(RowAt(identity, 16), Row("    DO YOU WANT A REPRINT (Y OR N)? "));
  // The reprint question asked again in place, the earlier answer gone.
  const size_t reprint = IndexOf(r, 16, "DO YOU WANT A REPRINT (Y OR N)? ");
  EXPECT_EQ(RowAt(r.screens[reprint + 1], 16), Row("    DO YOU WANT A REPRINT (Y OR N)? "));

  const std::string report = Report(
      HeadLines("40", "200", "72"),
      {"    CONCURRENT CONDITIONS:",
       "         NONE",
       "",
       "",
       "\x0e" + Pad("", 4) + "CALCULATED DATA",
       "    CALCULATED LEAN BODY WEIGHT:  77.6 KG",
       "",
       "",
       "    PHARMACOKINETIC PARAMETERS DERIVED FROM POOLED POPULATION DATA:",
       "         THEOPHYLLINE CLEARANCE=   3.1 LITERS/HOUR",
       "         VOLUME OF DISTRIBUTION= 34.9 LITERS",
       "         ELIMINATION HALF-LIFE=  7.9 HOURS",
       "",
       "",
       "\x0e" + Pad("", 4) + "DOSAGE RECOMMENDATIONS",
       "",
       "    RECOMMENDED LOADING DOSE: 466 MG OF AMINOPHYLLINE",
       Pad("", 32) + "(6.0 MG/KG-LBW)",
       "",
       "",
       "    RECOMMENDED MAINTENANCE DOSE:  39 MG OF AMINOPHYLLINE PER HOUR",
       Pad("", 36) + "(0.5 MG/KG-LBW/HR)",
       "",
       "",
       "    TIME TO REACH STEADY STATE=  31.6 HOURS",
       "",
       ""});
  EXPECT_EQ(r.printed, report + report + report);
  // Leaving the report starts the program again.
  EXPECT_EQ(RowAt(r.Last(), 20), Row(Pad("", 25) + " ENTER NUMBER OF OPTION? "));
}

// Where the report went stands on row 24 at the reprint question; a printer that cannot take it is
// said so there, and the report can be printed again.
TEST(TheodoseReportTest, WhereTheReportWent) {
  const std::string keys = "4\n" + kSeventyKg + "600\n10\ny\n\n300\n12\n2\n" + kIdentity + "y\nn\n";
  auto r = Theo(keys);
  auto s = FindScreen(r, 16, "DO YOU WANT A REPRINT (Y OR N)? ");
  ASSERT_FALSE(s.empty());
  EXPECT_EQ(TextAt(s, 24, 1, 18), "REPORT WRITTEN TO ");
  r = RunSession(theophylline::Run, keys, "/nonexistent-folder/reports.prn");
  const size_t first = IndexOf(r, 16, "DO YOU WANT A REPRINT (Y OR N)? ");
  ASSERT_LT(first + 1, r.screens.size());
  for (size_t i : {first, first + 1}) {
    EXPECT_EQ(TextAt(r.screens[i], 24, 1, 32), "REPORT NOT PRINTED: CANNOT OPEN ") << i;
  }
  EXPECT_EQ(RowAt(r.Last(), 24), Blank());
  EXPECT_EQ(RowAt(r.Last(), 20), Row(Pad("", 25) + " ENTER NUMBER OF OPTION? "));
}

TEST(TheodoseReportTest, ConcurrentConditions) {
  // A smoker with prior therapy, a typed loading dose of 1000 mg: "###" overflows.
  const auto r = Theo("1\n" + kMan + "Y\nn\ny\ny\n1000\n62\n2\n" + kIdentity + "n\n");
  const std::string& p = r.printed;
  EXPECT_NE(p.find("\r\n    CONCURRENT CONDITIONS:\r\n         SMOKER\r\n"
                   "         PRIOR THEOPHYLLINE THERAPY\r\n\r\n\r\n"),
            std::string::npos);
  EXPECT_EQ(p.find("NONE"), std::string::npos);
  EXPECT_EQ(p.find("CHF OR LIVER"), std::string::npos);
  EXPECT_NE(p.find("    RECOMMENDED LOADING DOSE: %1000 MG OF AMINOPHYLLINE\r\n"), std::string::npos);
  EXPECT_NE(p.find("\r\n" + Pad("", 32) + "(%12.9 MG/KG-LBW)\r\n"), std::string::npos);
  EXPECT_NE(p.find("         ELIMINATION HALF-LIFE=  4.9 HOURS\r\n"), std::string::npos);
}

// The infusion body; when the rate printed raised the warning on the screen, the note under it.
std::vector<std::string> InfusionBody(const std::vector<int>& rates, const std::string& chosen,
                                      bool warned = false) {
  std::vector<std::string> lines = {
      "    AMINOPHYLLINE INFUSION RATES TO ACHIEVE THE FOLLOWING SERUM LEVELS", "",
      Pad("         TARGET SERUM LEVEL", 42) + "INFUSION RATE", ""};
  for (int step = 1; step <= 10; ++step) {
    const int rate = rates[step - 1];
    lines.push_back(Pad(Pad("", 13) + " " + std::to_string(9 + step) + "  MCG/ML", 43) +
                    (rate < 100 ? " " : "") + std::to_string(rate) + " MG/HR");
  }
  for (const std::string& line :
       {std::string(), std::string(), "\x0e" + Pad("", 4) + "DOSAGE RECOMMENDATIONS", std::string(),
        "    RECOMMENDED AMINOPHYLLINE INFUSION RATE:  " + chosen + "  MG/HR"}) {
    lines.push_back(line);
  }
  if (warned) {
    lines.push_back("    NOTE: THIS RATE EXCEEDS THE MAXIMUM RECOMMENDED INCREASE OF 0.3 MG/KG/HR");
  }
  return lines;
}

TEST(TheodoseReportTest, InfusionAdjustmentReports) {
  auto r = Theo("2\n" + kSeventyKg + kChiou + "62\n2\n" + kIdentity + "n\n");
  EXPECT_EQ(r.printed,
            Report(HeadLines("40", "154", "70"),
                   Join({kCalculatedData70,
                         {"    THEOPHYLLINE SERUM LEVEL #1:  8  MCG/ML",
                          "    THEOPHYLLINE SERUM LEVEL #2:  10  MCG/ML",
                          "    TIME BETWEEN LEVELS:  6  HOURS",
                          "    BASED ON AMINOPHYLLINE INFUSION RATE OF:  40  MG/HR", "",
                          "    PHARMACOKINETIC PARAMETERS DERIVED FROM SERUM LEVEL DATA:",
                          "         THEOPHYLLINE CLEARANCE=   3.1 LITERS/HOUR",
                          "         VOLUME OF DISTRIBUTION= 35.0 LITERS",
                          "         ELIMINATION HALF-LIFE=  7.7 HOURS", "", ""},
                         InfusionBody({31, 35, 38, 41, 44, 47, 50, 54, 57, 60}, "62", true)})));

  r = Theo("2\n" + kSeventyKg + kLinear + "60\n2\n" + kIdentity + "n\n");
  EXPECT_EQ(r.printed,
            Report(HeadLines("40", "154", "70"),
                   Join({kCalculatedData70,
                         {"    THEOPHYLLINE SERUM LEVEL:  8  MCG/ML",
                          "    BASED ON AMINOPHYLLINE INFUSION RATE OF:  40  MG/HR", "",
                          "    PHARMACOKINETIC PARAMETERS DERIVED FROM SERUM LEVEL DATA:",
                          "         THEOPHYLLINE CLEARANCE=   5.0 LITERS/HOUR",
                          "         VOLUME OF DISTRIBUTION= 31.5 LITERS",
                          "         ELIMINATION HALF-LIFE=  4.4 HOURS", "", ""},
                         InfusionBody({50, 55, 60, 65, 70, 75, 80, 85, 90, 95}, "60")})));

  // The note goes with the rate printed: a warned rate chosen again below the limit prints none,
  // and a rate warned of after one that was not prints it.
  const std::string note = "NOTE: THIS RATE EXCEEDS THE MAXIMUM RECOMMENDED INCREASE OF 0.3 MG/KG/HR";
  r = Theo("2\n" + kSeventyKg + kLinear + "62\n1\n60\n2\n" + kIdentity + "n\n");
  EXPECT_NE(r.printed.find("INFUSION RATE:  60  MG/HR\r\n\r\n"), std::string::npos) << r.printed;
  EXPECT_EQ(r.printed.find(note), std::string::npos);
  r = Theo("2\n" + kSeventyKg + kLinear + "60\n1\n62\n2\n" + kIdentity + "y\nn\n");
  const std::string warned = "INFUSION RATE:  62  MG/HR\r\n    " + note + "\r\n\r\n";
  const size_t first = r.printed.find(warned);
  ASSERT_NE(first, std::string::npos) << r.printed;
  EXPECT_NE(r.printed.find(warned, first + 1), std::string::npos) << "the reprint too";
}

std::vector<std::string> TheoDurBody(const std::vector<int>& doses, const std::string& chosen) {
  std::vector<std::string> lines = {
      "    THEO-DUR DOSES AND INTERVALS TO ACHIEVE THE FOLLOWING SERUM LEVELS", "",
      "         TARGET LEVEL         DOSE        INTERVAL", ""};
  for (size_t i = 0; i < doses.size(); ++i) {
    const int interval = i % 2 == 0 ? 8 : 12;
    const std::string dose = std::to_string(doses[i]);
    lines.push_back(Pad(Pad("", 10) + " " + std::to_string(10 + static_cast<int>(i) / 2) + "  MCG/ML",
                        29) +
                    std::string(4 - dose.size(), ' ') + dose + " MG  EVERY  " +
                    std::to_string(interval) + "  HOURS");
  }
  for (const std::string& line : {std::string(), std::string(),
                                  "\x0e" + Pad("", 4) + "DOSAGE RECOMMENDATIONS", std::string(),
                                  "    RECOMMENDED DOSE AND INTERVAL: " + chosen}) {
    lines.push_back(line);
  }
  return lines;
}

TEST(TheodoseReportTest, TheoDurReports) {
  // Calculation 3 by Chiou: 0.78 on the rate term, 2.1704 L/h.
  auto r = Theo("3\n" + kSeventyKg + kChiou + "400\n12\n2\n" + kIdentity + "n\n");
  std::vector<int> doses;
  for (int target = 10; target <= 19; ++target) {
    for (int interval : {8, 12}) {
      doses.push_back(static_cast<int>(std::lround(target * 2.17037f * interval)));
    }
  }
  EXPECT_EQ(r.printed,
            Report(HeadLines("40", "154", "70"),
                   Join({kCalculatedData70,
                         {"    THEOPHYLLINE SERUM LEVEL #1:  8  MCG/ML",
                          "    THEOPHYLLINE SERUM LEVEL #2:  10  MCG/ML",
                          "    TIME BETWEEN LEVELS:  6  HOURS",
                          "    BASED ON AMINOPHYLLINE INFUSION RATE OF:  40  MG/HR", "",
                          "    PHARMACOKINETIC PARAMETERS DERIVED FROM SERUM LEVEL DATA:",
                          "         THEOPHYLLINE CLEARANCE=   2.2 LITERS/HOUR",
                          "         VOLUME OF DISTRIBUTION= 35.0 LITERS",
                          "         ELIMINATION HALF-LIFE= 11.2 HOURS", "", ""},
                         TheoDurBody(doses, " 400  MG OF THEO-DUR EVERY  12  HOURS")})));

  // Calculation 4: the single level and the daily dose.
  r = Theo("4\n" + kSeventyKg + "600\n10\ny\n\n300\n12\n2\n" + kIdentity + "n\n");
  EXPECT_EQ(r.printed,
            Report(HeadLines("40", "154", "70"),
                   Join({kCalculatedData70,
                         {"    THEOPHYLLINE SERUM LEVEL:  10  MCG/ML",
                          "    BASED ON THEO-DUR DOSE OF:  600  MG/DAY", "",
                          "    PHARMACOKINETIC PARAMETERS DERIVED FROM SERUM LEVEL DATA:",
                          "         THEOPHYLLINE CLEARANCE=   2.5 LITERS/HOUR",
                          "         VOLUME OF DISTRIBUTION= 31.5 LITERS",
                          "         ELIMINATION HALF-LIFE=  8.7 HOURS", "", ""},
                         TheoDurBody({200, 300, 220, 330, 240, 360, 260, 390, 280, 420, 300, 450,
                                      320, 480, 340, 510, 360, 540, 380, 570},
                                     " 300  MG OF THEO-DUR EVERY  12  HOURS")})));
}

// Entries that would make a formula undefined or a result impossible: refused, with the reason on
// row 24, and never a number that is not one.
TEST(TheodoseSessionTest, EntriesThatGiveNoResult) {
  struct Case {
    std::string keys;
    int row;  // where the question is asked again
    std::string question;
    std::string reason;
  } const cases[] = {
      // A height that leaves no lean body weight: the patient screen again.
      {"2\nm\n154\n0\n40\ny\n", 6, "         SEX (M OR F) ",
       "HEIGHT AND WEIGHT GIVE A LEAN BODY WEIGHT AT OR BELOW ZERO"},
      {"2\nm\n0\n", 7, "         WEIGHT IN POUNDS ", "WEIGHT MUST BE GREATER THAN ZERO"},
      {"2\nm\n154\n-70\n", 8, "         HEIGHT IN INCHES ", "HEIGHT MUST NOT BE NEGATIVE"},
      {"2\nm\n154\n70\n-1\n", 9, "         AGE IN YEARS ", "AGE MUST NOT BE NEGATIVE"},
      // Two levels of zero, zero hours, a clearance below zero from steeply rising levels.
      {"2\n" + kSeventyKg + "1\n40\n0\n0\n6\ny\n", 3,
       "    ENTER AMINOPHYLLINE INFUSION RATE (MG/HR)= ",
       "FIRST AND SECOND LEVELS MUST NOT BOTH BE ZERO"},
      {"2\n" + kSeventyKg + "1\n40\n8\n10\n0\n", 6, "    ENTER NUMBER OF HOURS BETWEEN LEVELS= ",
       "HOURS BETWEEN LEVELS MUST BE GREATER THAN ZERO"},
      {"3\n" + kSeventyKg + "1\n40\n2\n20\n1\ny\n", 3,
       "    ENTER AMINOPHYLLINE INFUSION RATE (MG/HR)= ",
       "RATE AND LEVELS GIVE A CLEARANCE AT OR BELOW ZERO"},
      {"2\n" + kSeventyKg + "1\n40\n-8\n", 4,
       "    ENTER FIRST SERUM THEOPHYLLINE LEVEL (MCG/ML )= ", "FIRST LEVEL MUST NOT BE NEGATIVE"},
      // One level of zero, a rate of zero with one level, a daily dose of zero.
      {"2\n" + kSeventyKg + "2\n40\n0\n", 6, "    ENTER SERUM THEOPHYLLINE LEVEL (MCG/ML)= ",
       "SERUM LEVEL MUST BE GREATER THAN ZERO"},
      {"3\n" + kSeventyKg + "2\n0\n", 3, "    ENTER AMINOPHYLLINE INFUSION RATE (MG/HR)= ",
       "INFUSION RATE MUST BE GREATER THAN ZERO"},
      {"4\n" + kSeventyKg + "0\n", 3, "    ENTER TOTAL DAILY THEO-DUR DOSE (MG)= ",
       "DAILY DOSE MUST BE GREATER THAN ZERO"},
      {"4\n" + kSeventyKg + "600\n0\n", 6, "    ENTER SERUM THEOPHYLLINE LEVEL (MCG/ML)= ",
       "SERUM LEVEL MUST BE GREATER THAN ZERO"},
      {"2\n" + kSeventyKg + kLinear + "-60\n", 17, "    ENTER A RECOMMENDED INFUSION RATE ",
       "INFUSION RATE MUST NOT BE NEGATIVE"},
      {"1\n" + kMan + kNoConditions + "466\n-39\n", 12,
       "    ENTER ACTUAL MAINTENANCE DOSE (MG/HOUR)= ? ", "MAINTENANCE DOSE MUST NOT BE NEGATIVE"},
      // A dose beyond what a kilogram of this patient can carry.
      {"1\nm\n0.01\n72\n10\nn\nn\nn\ny\n3e38\n", 7, "    ENTER ACTUAL LOADING DOSE (MG)= ",
       "LOADING DOSE IS OUT OF RANGE FOR THE CALCULATION"},
      {"1\nm\n3e38\n72\n10\nn\nn\nn\ny\n", 6, "         SEX (M OR F) ",
       "THESE VALUES ARE OUT OF RANGE FOR THE CALCULATION"},
  };
  for (const auto& k : cases) {
    const auto r = Theo(k.keys);
    EXPECT_EQ(RowAt(r.Last(), k.row), Row(k.question)) << k.keys;
    EXPECT_EQ(RowAt(r.Last(), 24), Row(k.reason)) << k.keys;
  }
  // Falling levels after the infusion stopped still give a clearance.
  const auto r = Theo("2\n" + kSeventyKg + "1\n0\n10\n5\n6\ny\n");
  EXPECT_EQ(RowAt(r.Last(), 9), Row("    CLEARANCE=   3.9 L/HR"));
  EXPECT_EQ(RowAt(r.Last(), 24), Blank());
  // A long confirmation is blanked whole under the parameters.
  const auto longYes = Theo("4\n" + kSeventyKg + "600\n10\n" + std::string(100, 'y') + "\n");
  EXPECT_EQ(RowAt(longYes.Last(), 8), Row("    VOLUME OF DISTRIBUTION= 31.5 LITERS"));
  EXPECT_EQ(RowAt(longYes.Last(), 9), Row("    CLEARANCE=   2.5 L/HR"));
  // The refusal at the confirmation goes once the entries are accepted.
  const auto fixed = Theo("2\n" + kSeventyKg + "1\n40\n0\n0\n6\ny\n40\n8\n10\n6\ny\n");
  EXPECT_EQ(RowAt(fixed.Last(), 9), Row("    CLEARANCE=   3.1 L/HR"));
  EXPECT_EQ(RowAt(fixed.Last(), 24), Blank());
}

}  // namespace
