// Whole aucdose sessions on the scripted backend: keys in, screens and printer bytes out.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "auc/flow.h"
#include "auc/kinetics.h"
#include "auc/report.h"
#include "core/frame/program.h"
#include "tests/session.h"

namespace {

using dosing::testing::FindScreen;
using dosing::testing::Lines;
using dosing::testing::Pad;
using dosing::testing::RowAt;
using dosing::testing::RunSession;
using dosing::testing::SessionResult;
using dosing::testing::TextAt;
using Snapshot = std::vector<std::string>;

// The man of the worked example, confirmed; then the key that ends the pause.
const std::string kMan = "M\n176\n70\n60\n1.0\nY\n ";
// The obese woman of the worked example.
const std::string kWoman = "F\n300\n64\n45\n0.8\nY\n ";
// 1000 mg every 12 h over 1 h; peak 30 drawn 1 h after the end, trough 12 drawn 0.5 h before the
// next dose; confirmed, then the pause.
const std::string kLevels = "1000\n12\n1\n30\n1\n12\n0.5\nY\n ";
// The answers to the report's identity questions in the order they are asked, then Y to confirm.
// The closing blank is a single key without Enter. The N that the tests type after this string
// declines a reprint.
const std::string kIdentity = "DOE\nJOHN\n12345\n401\nSMITH\nY\n ";

// auc::Run loops without returning, so a script either reaches the chain to TRIAGE or simply runs
// out of keys. Tests that read Last() after a short script rely on the second: the session stops
// at the question they want to see.
SessionResult Auc(const std::string& keys) { return RunSession(auc::Run, keys); }

// A whole screen row: the text from column 1, blanks to column 80.
std::string Row(const std::string& text) { return Pad(text, 81); }
std::string Blank() { return std::string(80, ' '); }
// Pad fills up to just before the column it is given, so 26 leaves 25 blanks and the title starts
// in column 26. For the same reason Row pads to 81 to get 80 columns.
const std::string kTitle = Row(Pad("", 26) + "VANCOMYCIN AUC DOSING PROGRAM");

// A row of the regimen table as it stands on the screen.
std::string TableRow(const std::string& interval, const std::string& dose,
                     const std::string& infusion, const std::string& peak, const std::string& trough,
                     const std::string& auc, char mark) {
  const auto right = [](const std::string& s, size_t w) { return Pad("", w - s.size() + 1) + s; };
  std::string row = Pad("", 6) + right(interval, 2) + " H";
  row = Pad(row, 16) + right(dose, 5);
  row = Pad(row, 29) + right(infusion, 4) + " H";
  row = Pad(row, 40) + right(peak, 5);
  row = Pad(row, 49) + right(trough, 5);
  row = Pad(row, 59) + right(auc, 4);
  if (mark != ' ') row = Pad(row, 65) + mark;
  return Row(row);
}

// The last regimen screen that ends in the options menu.
Snapshot OptionsScreen(const SessionResult& r) {
  // Searched from the end, because a session that picks a second regimen has an earlier screen
  // that matches as well. Both rows are checked: the options menu is also drawn over the report's
  // screen, where row 12 does not hold the dose question.
  for (auto s = r.screens.rbegin(); s != r.screens.rend(); ++s) {
    if (TextAt(*s, 18, 5, 14) == "CHOOSE OPTION " && TextAt(*s, 12, 5, 17) == "ENTER DOSE (MG)= ") {
      return *s;
    }
  }
  // An empty snapshot means no such screen was shown. Callers assert on that before they read rows
  // from it.
  return {};
}

TEST(AucdoseSessionTest, MainMenuAndTriage) {
  const auto r = Auc("0\n5\n2.5\n4\n");
  ASSERT_EQ(r.screens.size(), 5u);
  const Snapshot& menu = r.screens[0];
  EXPECT_EQ(RowAt(menu, 1), kTitle);
  EXPECT_EQ(RowAt(menu, 8), Row(Pad("", 20) + " 1.  INITIAL REGIMEN FROM POPULATION KINETICS"));
  EXPECT_EQ(RowAt(menu, 10), Row(Pad("", 20) + " 2.  ADJUST FROM A PEAK AND A TROUGH LEVEL"));
  EXPECT_EQ(RowAt(menu, 12), Row(Pad("", 20) + " 3.  BAYESIAN ESTIMATE FROM THE DOSES GIVEN AND LEVELS"));
  EXPECT_EQ(RowAt(menu, 14), Row(Pad("", 20) + " 4.  RETURN TO MAIN MENU"));
  EXPECT_EQ(RowAt(menu, 20), Row(Pad("", 25) + " ENTER NUMBER OF OPTION? "));
  EXPECT_NE(TextAt(menu, 23, 25, 1), " ");
  // 0, 5 and 2.5 name no entry: asked again in place, the old answer blanked.
  for (size_t i = 1; i <= 3; ++i) {
    EXPECT_EQ(RowAt(r.screens[i], 20), Row(Pad("", 25) + " ENTER NUMBER OF OPTION? ")) << i;
  }
  EXPECT_EQ(r.chainTo, "TRIAGE");
  EXPECT_EQ(TextAt(r.Last(), 20, 25, 26), " ENTER NUMBER OF OPTION? 4");
}

TEST(AucdoseSessionTest, ManOnPopulationValuesOnScreenAndOnPaper) {
  const auto r = Auc("1\n" + kMan + "2000\nN\n1000\n12\n\nTROUGH BEFORE THE 4TH DOSE\n2\n" +
                     kIdentity + "N\n4\n4\n");
  EXPECT_EQ(r.chainTo, "TRIAGE");

  const Snapshot derived = FindScreen(r, 18, "Press any key");
  ASSERT_FALSE(derived.empty());
  EXPECT_EQ(RowAt(derived, 5), Row("         SEX (M OR F) M"));
  EXPECT_EQ(RowAt(derived, 9), Row("         MOST RECENT SERUM CREATININE (MG/DL) 1.0"));
  EXPECT_EQ(RowAt(derived, 11), Row("    ACTUAL BODY WEIGHT= 80.0 KG"));
  EXPECT_EQ(RowAt(derived, 12), Row("    IDEAL BODY WEIGHT= 73.0 KG"));
  EXPECT_EQ(RowAt(derived, 13), Row("    WEIGHT FOR THE CLEARANCE= 73.0 KG (IDEAL)"));
  EXPECT_EQ(RowAt(derived, 14), Row("    CREATININE CLEARANCE= 81.11 ML/MIN (COCKROFT AND GAULT)"));
  EXPECT_EQ(RowAt(derived, 16), Blank());  // 70 inches: no height caution
  EXPECT_EQ(RowAt(derived, 18), Row(Pad("", 27) + "Press any key to continue....."));

  const Snapshot population = FindScreen(r, 11, "LOADING DOSE TO GIVE");
  ASSERT_FALSE(population.empty());
  EXPECT_EQ(RowAt(population, 1), kTitle);
  EXPECT_EQ(RowAt(population, 3), Row("    FROM POPULATION PHARMACOKINETICS:"));
  EXPECT_EQ(RowAt(population, 5), Row("         ELIMINATION RATE CONSTANT= 0.0717 1/HR"));
  EXPECT_EQ(RowAt(population, 6), Row("         ELIMINATION HALF-LIFE= 9.66 HOURS"));
  EXPECT_EQ(RowAt(population, 7), Row("         VOLUME OF DISTRIBUTION= 56.0 L"));
  EXPECT_EQ(RowAt(population, 8), Row("         VANCOMYCIN CLEARANCE= 4.02 L/HR"));
  EXPECT_EQ(RowAt(population, 10), Row("    SUGGESTED LOADING DOSE= 2000 MG (25 MG/KG)"));

  const Snapshot regimen = OptionsScreen(r);
  ASSERT_FALSE(regimen.empty());
  EXPECT_EQ(RowAt(regimen, 2), Row("    TARGET AUC24 IS SET AT 500 MG*H/L"));
  EXPECT_EQ(RowAt(regimen, 3), Blank());
  EXPECT_EQ(RowAt(regimen, 5),
            Row(Pad(Pad(Pad(Pad(Pad("    INTERVAL", 15) + "DOSE (MG)", 28) + "INFUSION", 41) + "CMAX",
                        50) + "CMIN", 58) + "AUC24"));
  EXPECT_EQ(RowAt(regimen, 6), TableRow("8", "750", "1", "29.6", "17.9", "560", '*'));
  EXPECT_EQ(RowAt(regimen, 7), TableRow("12", "1000", "1", "29.9", "13.6", "498", '*'));
  EXPECT_EQ(RowAt(regimen, 8), TableRow("24", "2000", "2", "40.5", "8.4", "498", '*'));
  EXPECT_EQ(RowAt(regimen, 9), TableRow("36", "3000", "3", "52.1", "4.9", "498", '*'));
  EXPECT_EQ(RowAt(regimen, 10), TableRow("48", "4000", "4", "64.1", "2.7", "498", '*'));
  EXPECT_EQ(RowAt(regimen, 12), Row("    ENTER DOSE (MG)= 1000"));
  EXPECT_EQ(RowAt(regimen, 13), Row("    ENTER DOSING INTERVAL (HOURS)= 12"));
  EXPECT_EQ(RowAt(regimen, 14),
            Row(Pad("    INFUSION TIME= 1 HOUR", 45) + "PROJECTED AUC24= 498 MG*H/L"));
  EXPECT_EQ(RowAt(regimen, 15),
            Row(Pad("    PROJECTED CMAX= 29.9 MG/L", 45) + "PROJECTED CMIN= 13.6 MG/L"));
  EXPECT_EQ(RowAt(regimen, 16), Blank());  // no caution
  EXPECT_EQ(RowAt(regimen, 19), Row("         1.  SELECT DIFFERENT REGIMEN FOR SAME PATIENT"));
  EXPECT_EQ(RowAt(regimen, 22), Row("         4.  RETURN TO MENU"));

  const std::string today = dosing::TodayText();
  const std::string wide = "\x0e";
  EXPECT_EQ(r.printed, Lines({
      "", "",
      wide + "     VANCOMYCIN AUC DOSING CONSULTATION",
      Pad("", 30) + "KVR HOSPITAL PHARMACY",
      "", "",
      wide + "   PATIENT DATA",
      Pad("    PATIENT: DOE, JOHN", 45) + "ADMITTING NUMBER: 12345",
      Pad("    ROOM NUMBER: 401", 45) + "DATE: " + today,
      Pad("    SEX: MALE", 45) + "AGE: 60 YEARS",
      Pad("    WEIGHT: 176 POUNDS", 45) + "HEIGHT: 70 INCHES",
      "    SERUM CREATININE: 1 MG/DL",
      "", "",
      wide + "   CALCULATED DATA",
      "    ACTUAL BODY WEIGHT= 80.0 KG",
      "    IDEAL BODY WEIGHT= 73.0 KG",
      "    WEIGHT FOR THE CLEARANCE= 73.0 KG (IDEAL BODY WEIGHT)",
      "    CREATININE CLEARANCE (COCKROFT AND GAULT)= 81.11 ML/MIN",
      "",
      "    PHARMACOKINETIC PARAMETERS DERIVED FROM POOLED POPULATION DATA:",
      "         ELIMINATION RATE CONSTANT= 0.0717 1/HR",
      "         ELIMINATION HALF-LIFE= 9.66 HOURS",
      "         VOLUME OF DISTRIBUTION= 56.0 LITERS",
      "         VANCOMYCIN CLEARANCE= 4.02 LITERS/HOUR",
      "", "",
      wide + "   DOSAGE RECOMMENDATIONS",
      "",
      "    TARGET AUC24= 500 MG*H/L",
      "    LOADING DOSE= 2000 MG",
      "    MAINTENANCE DOSE= 1000 MG EVERY 12 HOURS",
      "    INFUSION TIME= 1 HOUR",
      "    PROJECTED STEADY STATE CMAX= 29.9 MG/L",
      "    PROJECTED STEADY STATE CMIN= 13.6 MG/L",
      "    PROJECTED AUC24= 498 MG*H/L, WITHIN THE TARGET OF 400 TO 600",
      "         THE TARGET OF 400 TO 600 MG*H/L ASSUMES AN MIC OF 1 MG/L",
      "",
      "    MONITORING PLAN: ",
      "         TROUGH BEFORE THE 4TH DOSE",
      "", "",
      "    REFERENCES:",
      "         1.  Rybak MJ, Le J, Lodise TP, et al. Therapeutic monitoring of",
      "             vancomycin for serious methicillin-resistant Staphylococcus aureus",
      "             infections: a revised consensus guideline. Am J Health-Syst Pharm.",
      "             2020;77:835-864.",
      "         2.  Pai MP, Neely M, Rodvold KA, Lodise TP. Innovative approaches to",
      "             optimizing the delivery of vancomycin in individual patients.",
      "             Adv Drug Deliv Rev. 2014;77:50-57.",
      "         3.  Matzke GR, McGory RW, Halstenson CE, Keane WF. Pharmacokinetics of",
      "             vancomycin in patients with various degrees of renal function.",
      "             Antimicrob Agents Chemother. 1984;25:433-437.",
      "", "", "",
      "    CONSULTATION PROVIDED BY: SMITH, RPH",
      "\x0c",
  }));
}

TEST(AucdoseSessionTest, TwoLevelsOnScreenAndOnPaper) {
  const auto r = Auc("2\n" + kMan + "Y\n" + kLevels + "N\n1000\n12\n\n\n2\n" + kIdentity + "N\n4\n4\n");
  const Snapshot levels = FindScreen(r, 21, "Press any key");
  ASSERT_FALSE(levels.empty());
  EXPECT_EQ(RowAt(levels, 3), Row("    ENTER THE DOSE NOW GIVEN AND TWO LEVELS AT STEADY STATE"));
  EXPECT_EQ(RowAt(levels, 5), Row("         DOSE (MG) 1000"));
  EXPECT_EQ(RowAt(levels, 9), Row("         HOURS FROM END OF INFUSION TO PEAK 1"));
  EXPECT_EQ(RowAt(levels, 11), Row("         HOURS FROM TROUGH TO NEXT DOSE 0.5"));
  EXPECT_EQ(RowAt(levels, 13), Row("    TIME BETWEEN THE SAMPLES= 9.5 HOURS"));
  EXPECT_EQ(RowAt(levels, 14), Row("    ELIMINATION RATE CONSTANT= 0.0965 1/HR"));
  EXPECT_EQ(RowAt(levels, 15), Row("    ELIMINATION HALF-LIFE= 7.19 HOURS"));
  EXPECT_EQ(RowAt(levels, 16),
            Row(Pad("    TRUE PEAK (CMAX)= 33.04 MG/L", 45) + "TRUE TROUGH (CMIN)= 11.44 MG/L"));
  EXPECT_EQ(RowAt(levels, 17),
            Row(Pad("    VOLUME OF DISTRIBUTION= 42.08 L", 45) + "CLEARANCE= 4.06 L/HR"));
  EXPECT_EQ(RowAt(levels, 19), Row("    MEASURED AUC24= 492 MG*H/L: WITHIN 400 TO 600"));

  // The table is drawn from the measured clearance: 1000 mg every 12 h gives 24000 / 4.06 / 12.
  const Snapshot regimen = OptionsScreen(r);
  ASSERT_FALSE(regimen.empty());
  EXPECT_EQ(RowAt(regimen, 7), TableRow("12", "1000", "1", "33.0", "11.4", "492", '*'));
  EXPECT_EQ(RowAt(regimen, 14),
            Row(Pad("    INFUSION TIME= 1 HOUR", 45) + "PROJECTED AUC24= 492 MG*H/L"));

  const std::string levelLines = Lines({
      "    PHARMACOKINETIC PARAMETERS DERIVED FROM TWO SERUM LEVELS:",
      "         DOSE GIVEN= 1000 MG EVERY 12 HOURS, INFUSED OVER 1 HOUR",
      "         PEAK LEVEL= 30 MG/L, 1 HOUR AFTER THE END OF THE INFUSION",
      "         TROUGH LEVEL= 12 MG/L, 0.5 HOURS BEFORE THE NEXT DOSE",
      Pad("         TRUE PEAK (CMAX)= 33.04 MG/L", 45) + "TRUE TROUGH (CMIN)= 11.44 MG/L",
      "         ELIMINATION RATE CONSTANT= 0.0965 1/HR",
      "         ELIMINATION HALF-LIFE= 7.19 HOURS",
      "         VOLUME OF DISTRIBUTION= 42.08 LITERS",
      "         VANCOMYCIN CLEARANCE= 4.06 LITERS/HOUR",
      "         MEASURED AUC24= 492 MG*H/L (WITHIN 400 TO 600)",
  });
  EXPECT_NE(r.printed.find(levelLines), std::string::npos) << r.printed;
  // No loading dose on the levels path: the patient is already at steady state.
  EXPECT_EQ(r.printed.find("LOADING DOSE"), std::string::npos);
}

TEST(AucdoseSessionTest, ObeseWomanAndTheDailyDoseCaution) {
  const auto r = Auc("1\n" + kWoman + "3000\nN\n5000\n24\n\n\n2\n" + kIdentity + "N\n4\n4\n");
  const Snapshot derived = FindScreen(r, 18, "Press any key");
  ASSERT_FALSE(derived.empty());
  EXPECT_EQ(RowAt(derived, 11), Row("    ACTUAL BODY WEIGHT= 136.4 KG"));
  EXPECT_EQ(RowAt(derived, 12), Row("    IDEAL BODY WEIGHT= 54.7 KG"));
  EXPECT_EQ(RowAt(derived, 13), Row("    WEIGHT FOR THE CLEARANCE= 87.4 KG (ADJUSTED)"));
  EXPECT_EQ(RowAt(derived, 14), Row("    CREATININE CLEARANCE= 122.48 ML/MIN (COCKROFT AND GAULT)"));
  const Snapshot population = FindScreen(r, 11, "LOADING DOSE TO GIVE");
  EXPECT_EQ(RowAt(population, 10), Row("    SUGGESTED LOADING DOSE= 3000 MG (22 MG/KG, AT THE 3000 MG MAXIMUM)"));

  const Snapshot regimen = OptionsScreen(r);
  ASSERT_FALSE(regimen.empty());
  EXPECT_EQ(RowAt(regimen, 6), TableRow("8", "1750", "2", "28.9", "15.3", "519", '!'));
  EXPECT_EQ(RowAt(regimen, 7), TableRow("12", "2500", "2.5", "32.0", "11.7", "494", '!'));
  EXPECT_EQ(RowAt(regimen, 8), TableRow("24", "5000", "5", "44.1", "5.9", "494", '!'));
  EXPECT_EQ(RowAt(regimen, 10), TableRow("48", "10000", "10", "65.0", "1.2", "494", '!'));
  EXPECT_EQ(RowAt(regimen, 14),
            Row(Pad("    INFUSION TIME= 5 HOURS", 45) + "PROJECTED AUC24= 494 MG*H/L"));
  EXPECT_EQ(RowAt(regimen, 16), Row("    CAUTION: THE DAILY DOSE OF 5000 MG IS ABOVE 4500 MG"));
  EXPECT_EQ(RowAt(regimen, 17), Blank());
  EXPECT_NE(r.printed.find("\r\n    LOADING DOSE= 3000 MG\r\n"), std::string::npos);
  EXPECT_NE(r.printed.find("\r\n         CAUTION: THE DAILY DOSE OF 5000 MG IS ABOVE 4500 MG\r\n"),
            std::string::npos);
}

TEST(AucdoseSessionTest, ALoadingDoseAboveTheUsualIsTakenWithACaution) {
  struct Case {
    std::string loading;
    std::string caution;  // on screen after "CAUTION: ", and on paper
  };
  const Case cases[] = {
      {"2000", ""},
      {"2800", ""},  // exactly 35 mg/kg of the 80 kg man
      {"3000", "A LOADING DOSE OF 3000 MG (38 MG/KG) IS ABOVE 3000 MG OR 35 MG/KG"},
      {"9000", "A LOADING DOSE OF 9000 MG (113 MG/KG) IS ABOVE 3000 MG OR 35 MG/KG"},
  };
  for (const auto& c : cases) {
    const bool caution = !c.caution.empty();
    const auto r = Auc("1\n" + kMan + c.loading + "\n" + (caution ? " " : "") + "N\n1000\n12\n\n\n2\n" +
                       kIdentity + "N\n4\n4\n");
    // The caution stands under the answer until a key is pressed.
    const Snapshot population = FindScreen(r, 11, "    LOADING DOSE TO GIVE (MG, 0 FOR NONE)= " + c.loading);
    EXPECT_EQ(population.empty(), !caution) << c.loading;
    if (caution) {
      EXPECT_EQ(RowAt(population, 12), Row("    CAUTION: " + c.caution));
    }
    EXPECT_EQ(r.printed.find("CAUTION: A LOADING DOSE") != std::string::npos, caution) << c.loading;
    if (caution) {
      EXPECT_NE(r.printed.find("\r\n         CAUTION: " + c.caution + "\r\n"), std::string::npos);
    }
    EXPECT_NE(r.printed.find("\r\n    LOADING DOSE= " + c.loading + " MG\r\n"), std::string::npos);
  }
}

TEST(AucdoseSessionTest, LevelsOnlyAtSteadyStateAndAnEarlyPeakIsCautioned) {
  // Asked before the levels until Y, y, N or n; N returns to the menu with the reason.
  const auto before = Auc("2\n" + kMan + "x\nN\n ");
  const Snapshot asked = FindScreen(before, 3, "    IS THE PATIENT AT STEADY STATE");
  ASSERT_FALSE(asked.empty());
  EXPECT_EQ(RowAt(asked, 3),
            Row("    IS THE PATIENT AT STEADY STATE (4TH DOSE OR LATER, SAME REGIMEN) (Y OR N)"));
  const Snapshot notYet = FindScreen(before, 5, "    LEVELS BEFORE");
  ASSERT_FALSE(notYet.empty());
  EXPECT_EQ(RowAt(notYet, 5), Row("    LEVELS BEFORE STEADY STATE NEED THE BAYESIAN ESTIMATE (OPTION 3)"));
  EXPECT_EQ(TextAt(before.Last(), 20, 25, 23), " ENTER NUMBER OF OPTION");

  // A peak drawn half an hour after the infusion's end is taken, with the caution.
  const auto r = Auc("2\n" + kMan + "y\n1000\n12\n1\n30\n0.5\n12\n0.5\nY\n N\n1000\n12\n\n\n2\n" +
                     kIdentity + "N\n4\n4\n");
  const Snapshot levels = FindScreen(r, 21, "Press any key");
  ASSERT_FALSE(levels.empty());
  const std::string caution = "CAUTION: A PEAK WITHIN 1 HOUR OF THE INFUSION'S END OVERSTATES THE AUC";
  EXPECT_EQ(RowAt(levels, 20), Row("    " + caution));
  EXPECT_NE(r.printed.find("\r\n              " + caution + "\r\n"), std::string::npos);
  // At 1 hour, none.
  const auto late = Auc("2\n" + kMan + "Y\n" + kLevels + "N\n1000\n12\n\n\n2\n" + kIdentity + "N\n4\n4\n");
  EXPECT_EQ(RowAt(FindScreen(late, 21, "Press any key"), 20), Blank());
  EXPECT_EQ(late.printed.find("CAUTION: A PEAK"), std::string::npos);
}

TEST(AucdoseSessionTest, TheMeasuredRegimenChosenAgainProjectsItsMeasuredAuc) {
  // 1500 mg every 8 h over 2 h, measured 593: chosen again, Enter takes the measured 2 hours.
  const auto r = Auc("2\nM\n176\n70\n60\n1\nY\n Y\n1500\n8\n2\n35.2\n1\n12\n0.5\nY\n N\n1500\n8\n");
  const Snapshot levels = FindScreen(r, 21, "Press any key");
  EXPECT_EQ(RowAt(levels, 19), Row("    MEASURED AUC24= 593 MG*H/L: WITHIN 400 TO 600"));
  EXPECT_EQ(RowAt(r.Last(), 14), Row("    ENTER INFUSION TIME (HOURS, ENTER FOR 2)="));
  const auto chosen = Auc("2\nM\n176\n70\n60\n1\nY\n Y\n1500\n8\n2\n35.2\n1\n12\n0.5\nY\n N\n1500\n8\n\n\n");
  const Snapshot regimen = OptionsScreen(chosen);
  ASSERT_FALSE(regimen.empty());
  EXPECT_EQ(RowAt(regimen, 14), Row(Pad("    INFUSION TIME= 2 HOURS", 45) + "PROJECTED AUC24= 593 MG*H/L"));
  EXPECT_EQ(RowAt(regimen, 16), Blank());  // no kidney-injury caution
  // Another regimen offers the 1 g an hour rule's time, and a typed time is taken.
  const auto other = Auc("2\nM\n176\n70\n60\n1\nY\n Y\n1500\n8\n2\n35.2\n1\n12\n0.5\nY\n N\n1500\n12\n3\n\n");
  const auto asked = Auc("2\nM\n176\n70\n60\n1\nY\n Y\n1500\n8\n2\n35.2\n1\n12\n0.5\nY\n N\n1500\n12\n");
  EXPECT_EQ(RowAt(asked.Last(), 14), Row("    ENTER INFUSION TIME (HOURS, ENTER FOR 1.5)="));
  EXPECT_EQ(TextAt(OptionsScreen(other), 14, 5, 22), "INFUSION TIME= 3 HOURS");
}

TEST(AucdoseSessionTest, TheTargetQuestionTakesOnlyYesOrNo) {
  // "YES" and "X" are neither: asked again in place without a word; then N keeps 500.
  const auto r = Auc("1\n" + kMan + "0\nYES\nX\nN\n");
  int asked = 0;
  for (const Snapshot& screen : r.screens) {
    if (RowAt(screen, 3) != Row("    DO YOU WANT TO ADJUST THE TARGET (Y OR N)?")) continue;
    ++asked;
    EXPECT_EQ(RowAt(screen, 24), Blank());
    EXPECT_EQ(RowAt(screen, 2), Row("    TARGET AUC24 IS SET AT 500 MG*H/L"));
  }
  EXPECT_EQ(asked, 3);
  EXPECT_EQ(RowAt(r.Last(), 2), Row("    TARGET AUC24 IS SET AT 500 MG*H/L"));
  EXPECT_EQ(RowAt(r.Last(), 12), Row("    ENTER DOSE (MG)="));
  // y asks the target; n to "IS THE TARGET CORRECT" asks it again.
  const auto y = Auc("1\n" + kMan + "0\ny\n450\nn\n550\nOK\nY\n");
  EXPECT_EQ(RowAt(y.Last(), 2), Row("    TARGET AUC24 IS SET AT 550 MG*H/L"));
}

TEST(AucdoseSessionTest, OneHourSingularAndTheInfusionColumnFixed) {
  // 460 lb at 20 years: at a target of 1000, 28250 mg every 36 h runs 28.5 hours.
  const auto r = Auc("1\nM\n460\n70\n20\n0.5\nY\n 0\nY\n1000\nY\n");
  EXPECT_EQ(TextAt(r.Last(), 9, 29, 7), "28.5 H ");
  EXPECT_EQ(TextAt(r.Last(), 8, 29, 7), "  19 H ");
  EXPECT_EQ(TextAt(r.Last(), 5, 28, 8), "INFUSION");
}

TEST(AucdoseSessionTest, NoRegimenAboveTheDailyLimitIsStarred) {
  // 150 kg at 30 years: every row reaches the target only above 4500 mg a day.
  const auto r = Auc("1\nM\n330\n70\n30\n0.8\nY\n 3000\nN\n1000\n12\n\n\n");
  const Snapshot table = FindScreen(r, 12, "    ENTER DOSE (MG)= 1000");
  ASSERT_FALSE(table.empty());
  for (int row = 6; row <= 10; ++row) EXPECT_EQ(TextAt(table, row, 65, 1), "!") << row;
  // Its clearance of 198 is used as 150, and the derived values say so.
  const Snapshot derived = FindScreen(r, 18, "Press any key");
  EXPECT_EQ(RowAt(derived, 14), Row("    CREATININE CLEARANCE= 198.23 ML/MIN (COCKROFT AND GAULT)"));
  EXPECT_EQ(RowAt(derived, 15), Row("    CREATININE CLEARANCE ABOVE 150 ML/MIN: 150 USED"));
  EXPECT_EQ(RowAt(table, 11),
            Row("    LEVELS IN MG/L, AUC24 IN MG*H/L; * WITHIN 400 TO 600; ! ABOVE 4500 MG A DAY"));
}

// A typed value refused where it is typed: the reason on row 24, the question asked again at its
// place with the old answer blanked, and the reason gone once an answer is taken.
TEST(AucdoseSessionTest, TypedValuesRefusedInPlace) {
  struct Case {
    std::string before;  // the keys up to the question
    std::string refused;
    int row;
    std::string question;
    std::string reason;
    std::string accepted = "1";
  };
  const std::string toLoading = "1\n" + kMan;
  const std::string toLevels = "2\n" + kMan + "Y\n";
  const std::string kCreatinineRange =
      "SERUM CREATININE MUST BE 0.1 TO 25 MG/DL (MICROMOL/L DIVIDED BY 88.4)";
  const Case cases[] = {
      {"1\nM\n", "0", 6, "         WEIGHT IN POUNDS", "WEIGHT MUST BE 50 TO 1000 POUNDS", "50"},
      {"1\nM\n", "1000.1", 6, "         WEIGHT IN POUNDS", "WEIGHT MUST BE 50 TO 1000 POUNDS", "1000"},
      {"1\nM\n176\n", "-70", 7, "         HEIGHT IN INCHES", "HEIGHT MUST BE 36 TO 108 INCHES", "36"},
      {"1\nM\n176\n", "109", 7, "         HEIGHT IN INCHES", "HEIGHT MUST BE 36 TO 108 INCHES", "108"},
      {"1\nM\n176\n70\n", "17", 8, "         AGE IN YEARS",
       "AGE MUST BE 18 OR MORE: THESE POPULATION VALUES ARE FOR ADULTS", "18"},
      {"1\nM\n176\n70\n", "140", 8, "         AGE IN YEARS", "AGE MUST BE LESS THAN 140", "139"},
      // A creatinine no laboratory reports, or one in micromol/L.
      {"1\nM\n176\n70\n60\n", "0.01", 9, "         MOST RECENT SERUM CREATININE (MG/DL)",
       kCreatinineRange, "0.1"},
      {"1\nM\n176\n70\n60\n", "1e-40", 9, "         MOST RECENT SERUM CREATININE (MG/DL)",
       kCreatinineRange, "25"},
      {"1\nM\n176\n70\n60\n", "88", 9, "         MOST RECENT SERUM CREATININE (MG/DL)",
       kCreatinineRange, "1"},
      {toLoading, "10001", 11, "    LOADING DOSE TO GIVE (MG, 0 FOR NONE)=",
       "LOADING DOSE MUST BE 10000 MG OR LESS"},
      {toLoading + "0\nY\n", "1001", 2, "    ENTER TARGET AUC24 (MG*H/L)=",
       "TARGET AUC24 MUST BE 1000 OR LESS"},
      {toLoading + "0\nN\n", "10001", 12, "    ENTER DOSE (MG)=", "DOSE MUST BE 10000 MG OR LESS"},
      {toLoading + "0\nN\n1000\n", "169", 13, "    ENTER DOSING INTERVAL (HOURS)=",
       "INTERVAL MUST BE 168 HOURS OR LESS"},
      {toLevels + "1000\n12\n1\n", "201", 8, "         PEAK LEVEL (MG/L)",
       "PEAK LEVEL MUST BE 200 MG/L OR LESS"},
      {toLoading, "-250", 11, "    LOADING DOSE TO GIVE (MG, 0 FOR NONE)=",
       "LOADING DOSE MUST NOT BE NEGATIVE"},
      {toLoading + "0\nY\n", "0", 2, "    ENTER TARGET AUC24 (MG*H/L)=",
       "TARGET AUC24 MUST BE GREATER THAN ZERO"},
      {toLoading + "0\nN\n", "0", 12, "    ENTER DOSE (MG)=", "DOSE MUST BE GREATER THAN ZERO"},
      {toLoading + "0\nN\n1000\n", "0", 13, "    ENTER DOSING INTERVAL (HOURS)=",
       "INTERVAL MUST BE GREATER THAN ZERO"},
      {toLevels + "1000\n12\n", "0", 7, "         INFUSION TIME (HOURS)",
       "INFUSION TIME MUST BE GREATER THAN ZERO"},
      {toLevels + "1000\n12\n1\n30\n", "-1", 9, "         HOURS FROM END OF INFUSION TO PEAK",
       "TIME AFTER THE INFUSION MUST NOT BE NEGATIVE"},
      {toLevels + "1000\n12\n1\n30\n1\n", "0", 10, "         TROUGH LEVEL (MG/L)",
       "TROUGH LEVEL MUST BE GREATER THAN ZERO"},
  };
  for (const auto& c : cases) {
    const auto r = Auc(c.before + c.refused + "\n");
    // The last screen asks the same question again, blank, with the reason under it.
    EXPECT_EQ(RowAt(r.Last(), c.row), Row(c.question)) << c.reason;
    EXPECT_EQ(RowAt(r.Last(), 24), Row(c.reason));
    const auto taken = Auc(c.before + c.refused + "\n" + c.accepted + "\n");
    EXPECT_EQ(RowAt(taken.Last(), 24), Blank()) << c.reason;
  }
}

// Answers that cannot go together are refused at the screen's confirmation: the screen is asked
// again with the reason on row 24.
TEST(AucdoseSessionTest, SetsRefusedAtTheConfirmation) {
  struct Case {
    std::string keys;
    int firstRow;
    std::string firstQuestion;
    std::string reason;
  };
  const Case cases[] = {
      {"1\nM\n100\n38\n60\n1\nY\n", 5, "         SEX (M OR F)",
       "HEIGHT GIVES AN IDEAL BODY WEIGHT AT OR BELOW ZERO"},
      {"2\n" + kMan + "Y\n" + "1000\n12\n1\n30\n1\n12\n10\nY\n", 5, "         DOSE (MG)",
       "TIME BETWEEN THE SAMPLES MUST BE GREATER THAN ZERO"},
      {"2\n" + kMan + "Y\n" + "1000\n12\n1\n12\n1\n15\n0.5\nY\n", 5, "         DOSE (MG)",
       "THE PEAK LEVEL MUST BE ABOVE THE TROUGH LEVEL"},
      // An infusion as long as the interval is named as the answer at fault.
      {"2\n" + kMan + "Y\n" + "1000\n12\n13\n30\n0\n12\n0\nY\n", 5, "         DOSE (MG)",
       "THE INFUSION TIME MUST BE SHORTER THAN THE INTERVAL"},
      // 2000 mg runs 2 hours, longer than an interval of 1.5 hours: dose and interval again.
      {"1\n" + kMan + "0\nN\n2000\n1.5\n\n", 12, "    ENTER DOSE (MG)=",
       "THE INFUSION OF 2 H WOULD OUTLAST THE INTERVAL"},
  };
  for (const auto& c : cases) {
    const auto r = Auc(c.keys);
    EXPECT_EQ(RowAt(r.Last(), c.firstRow), Row(c.firstQuestion)) << c.reason;
    EXPECT_EQ(RowAt(r.Last(), 24), Row(c.reason));
  }
  // "N" at a confirmation asks the screen again without a reason.
  const auto again = Auc("1\nM\n176\n70\n60\n1\nN\n");
  EXPECT_EQ(RowAt(again.Last(), 5), Row("         SEX (M OR F)"));
  EXPECT_EQ(RowAt(again.Last(), 6), Blank());
  EXPECT_EQ(RowAt(again.Last(), 24), Blank());
}

// Each caution on the screen where it arises and on the report.
TEST(AucdoseSessionTest, Cautions) {
  struct Case {
    std::string keys;  // from the main menu to the options
    bool onDerivedValues;  // or on the regimen screen
    int row;
    std::string onScreen;
    std::string onPaper;
  };
  const std::string man = "1\n" + kMan + "0\n";
  const Case cases[] = {
      {"1\nM\n120\n59\n60\n1\nY\n 0\nN\n1000\n12\n\n\n", true, 16,
       "    IDEAL BODY WEIGHT IS NOT VALIDATED BELOW 60 INCHES",
       "         CAUTION: IDEAL BODY WEIGHT IS NOT VALIDATED BELOW 60 INCHES"},
      {man + "Y\n350\nY\n1000\n12\n\n\n", false, 3,
       "    CAUTION: THE TARGET IS OUTSIDE THE RECOMMENDED 400 TO 600 MG*H/L",
       "         CAUTION: THE TARGET IS OUTSIDE THE RECOMMENDED 400 TO 600 MG*H/L"},
      {"1\nM\n330\n70\n30\n0.8\nY\n 0\nN\n1000\n12\n\n\n", true, 15,
       "    CREATININE CLEARANCE ABOVE 150 ML/MIN: 150 USED",
       "         CREATININE CLEARANCE ABOVE 150 ML/MIN: 150 USED"},
      {man + "N\n1500\n12\n\n\n", false, 16, "    CAUTION: RISK OF KIDNEY INJURY RISES ABOVE AN AUC24 OF 600",
       "         CAUTION: RISK OF KIDNEY INJURY RISES ABOVE AN AUC24 OF 600"},
      {man + "N\n750\n12\n\n\n", false, 16, "    CAUTION: AN AUC24 BELOW 400 MAY NOT TREAT A SERIOUS MRSA INFECTION",
       "         CAUTION: AN AUC24 BELOW 400 MAY NOT TREAT A SERIOUS MRSA INFECTION"},
  };
  for (const auto& c : cases) {
    const auto r = Auc(c.keys + "2\n" + kIdentity + "N\n4\n4\n");
    const Snapshot shown = c.onDerivedValues ? FindScreen(r, 18, "Press any key") : OptionsScreen(r);
    ASSERT_FALSE(shown.empty()) << c.onScreen;
    EXPECT_EQ(RowAt(shown, c.row), Row(c.onScreen));
    EXPECT_NE(r.printed.find("\r\n" + c.onPaper + "\r\n"), std::string::npos) << c.onPaper;
  }
}

TEST(AucdoseSessionTest, OptionsKeepThePatientOrStartAgain) {
  const std::string first = "1\n" + kMan + "2000\nN\n1000\n12\n\n\n";
  // 1: the same patient, the target shown as it was set, and another regimen.
  auto r = Auc(first + "1\nY\n550\nY\n1250\n12\n\n\n");
  const Snapshot again = OptionsScreen(r);
  EXPECT_EQ(RowAt(again, 2), Row("    TARGET AUC24 IS SET AT 550 MG*H/L"));
  EXPECT_EQ(RowAt(again, 7), TableRow("12", "1000", "1", "29.9", "13.6", "498", '*'));
  EXPECT_EQ(TextAt(again, 14, 45, 27), "PROJECTED AUC24= 622 MG*H/L");
  // 3: a new patient for the same calculation, from empty answers.
  r = Auc(first + "3\n");
  EXPECT_EQ(RowAt(r.Last(), 3), Row("    ENTER THE FOLLOWING PATIENT PARAMETERS"));
  EXPECT_EQ(RowAt(r.Last(), 5), Row("         SEX (M OR F)"));
  r = Auc(first + "3\n" + kMan);
  EXPECT_FALSE(FindScreen(r, 11, "LOADING DOSE TO GIVE").empty());
  // 4: the main menu.
  r = Auc(first + "4\n");
  EXPECT_EQ(RowAt(r.Last(), 8), Row(Pad("", 20) + " 1.  INITIAL REGIMEN FROM POPULATION KINETICS"));
  // 0 and 5 name no option and are asked again at row 18, column 20.
  r = Auc(first + "5\n");
  EXPECT_EQ(TextAt(r.Last(), 18, 5, 17), "CHOOSE OPTION  ? ");
}

TEST(AucdoseSessionTest, TheCurveOfTheChosenRegimen) {
  // The man of the worked example on population values.
  auc::Typed typed;
  typed.patient = {auc::Sex::kMale, 176, 70, 60, 1.0};
  struct Case {
    double dose, interval;
    float areaTo, span;
    std::string label;
  };
  const Case cases[] = {
      // The interval divides the day: the day's area is the AUC24.
      {1000, 12, 24, 24, "AUC24 498 MG*H/L"},
      {750, 8, 24, 24, "AUC24 560 MG*H/L"},
      // It does not: one interval is shaded, with its area and the daily AUC24 it gives.
      {3000, 36, 36, 72, "AUC OVER 36 H 747 MG*H/L, AUC24 498"},
  };
  for (const auto& c : cases) {
    typed.choice = auc::Choice{c.dose, c.interval};
    const auto a = auc::Assess(typed);
    ASSERT_FALSE(a.Refused()) << a.refusal;
    const auc::Regimen& r = *a.values.chosen;
    dosing::ReportPlot plot;
    ASSERT_TRUE(auc::RegimenPlot(a.values, &plot)) << c.interval;
    EXPECT_EQ(plot.title, "PROJECTED STEADY STATE LEVEL: " + auc::Plain(c.dose, 0) + " MG EVERY " +
                              auc::Plain(c.interval, 0) + " HOURS");
    EXPECT_EQ(plot.areaFrom, 0);
    EXPECT_EQ(plot.areaTo, c.areaTo);
    EXPECT_EQ(plot.areaLabel, c.label);
    EXPECT_EQ(plot.curve.back().x, c.span);
    // The curve's highest point is the projected peak, and the marks carry the printed figures.
    float highest = 0;
    for (const auto& p : plot.curve) highest = std::max(highest, p.y);
    EXPECT_FLOAT_EQ(highest, static_cast<float>(r.peak));
    ASSERT_GE(plot.marks.size(), 2u);
    EXPECT_EQ(plot.marks[0].label, "CMAX " + auc::Fixed(r.peak, 1));
    EXPECT_EQ(plot.marks[1].label, "CMIN " + auc::Fixed(r.trough, 1));
    EXPECT_TRUE(plot.marks[1].below);
    EXPECT_NEAR(plot.marks[1].at.y, r.trough, 1e-4);
  }
}

}  // namespace

TEST(AucdoseSessionTest, TypedValuesReachThePaperWithEveryDigit) {
  // More digits than a float holds: the report writes them as they were typed.
  const auto r = Auc("1\nM\n176.0000001\n70.00000001\n60\n1.0\nY\n 2000\nN\n1000\n12\n\n\n2\n" +
                     kIdentity + "N\n4\n4\n");
  EXPECT_NE(r.printed.find(Pad("    WEIGHT: 176.0000001 POUNDS", 45) +
                           "HEIGHT: 70.00000001 INCHES\r\n"),
            std::string::npos);
}

// The extremes every typed value may take: no figure on the derived values, the table or the chosen
// regimen's lines is wider than its column, and nothing runs onto a row below.
TEST(AucdoseSessionTest, NoFigureIsWiderThanItsColumnAtTheExtremes) {
  // The table's gaps between columns stay blank; a row whose infusion outlasts its interval says so
  // from column 41.
  const auto tableRowFits = [](const std::string& row) {
    const auto blank = [&row](int from, int to) {
      return row.substr(from - 1, to - from + 1).find_first_not_of(' ') == std::string::npos;
    };
    if (row.substr(40, 29) == "INFUSION LONGER THAN INTERVAL") return blank(21, 28) && blank(36, 40);
    return blank(10, 14) && blank(21, 28) && blank(36, 38) && blank(45, 47) && blank(54, 56) &&
           blank(63, 64) && blank(66, 80);
  };
  int sessions = 0;
  for (const char* sex : {"M", "F"}) {
    for (const char* pounds : {"50", "1000"}) {
      for (const char* inches : {"41", "108"}) {
        for (const char* age : {"18", "139.9"}) {
          for (const char* creatinine : {"0.1", "25"}) {
            for (const char* target : {"N\n", "Y\n1\nY\n", "Y\n1000\nY\n"}) {
              const std::string patient = std::string(sex) + "," + pounds + "," + inches + "," + age +
                                          "," + creatinine + "," + target;
              const auto r = Auc("1\n" + std::string(sex) + "\n" + pounds + "\n" + inches + "\n" +
                                 age + "\n" + creatinine + "\nY\n 0\n" + target +
                                 "10000\n12\n\n\n");
              ++sessions;
              const Snapshot derived = FindScreen(r, 18, "Press any key");
              ASSERT_FALSE(derived.empty()) << patient;
              EXPECT_TRUE(RowAt(derived, 14).starts_with("    CREATININE CLEARANCE= ")) << patient;
              EXPECT_NE(RowAt(derived, 14).find(" ML/MIN (COCKROFT AND GAULT)"), std::string::npos)
                  << patient;
              EXPECT_TRUE(RowAt(derived, 15) == Blank() ||
                          RowAt(derived, 15) == Row("    CREATININE CLEARANCE ABOVE 150 ML/MIN: 150 USED"))
                  << patient;
              const Snapshot regimen = OptionsScreen(r);
              ASSERT_FALSE(regimen.empty()) << patient;
              for (int row = 6; row <= 10; ++row) {
                EXPECT_TRUE(tableRowFits(RowAt(regimen, row))) << patient << "\n" << RowAt(regimen, row);
              }
              EXPECT_EQ(TextAt(regimen, 14, 44, 17), " PROJECTED AUC24=") << patient;
              EXPECT_EQ(TextAt(regimen, 15, 44, 16), " PROJECTED CMIN=") << patient;
            }
          }
        }
      }
    }
  }
  EXPECT_EQ(sessions, 96);
}
