// Whole aucdose sessions through the Bayesian estimate (option 3), on the scripted backend.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "auc/bayes.h"
#include "auc/flow.h"
#include "auc/model_goti2018.h"
#include "auc/screen_parts.h"
#include "tests/session.h"

namespace {

using dosing::testing::FindScreen;
using dosing::testing::Pad;
using dosing::testing::RowAt;
using dosing::testing::RunSession;
using dosing::testing::SessionResult;
using dosing::testing::TextAt;
using Snapshot = std::vector<std::string>;

SessionResult Auc(const std::string& keys) { return RunSession(auc::Run, keys); }
// Expected rows are padded so that the comparison covers the full width, and characters left
// behind on the right of a row make a test fail.
std::string Row(const std::string& text) { return Pad(text, 81); }

// The woman of the two levels after the first dose, confirmed, not on dialysis; then the key that
// ends the pause.
const std::string kWoman = "3\nF\n143\n64\n45\n0.7\nN\nY\n ";
// Her two doses on day 1, one a row, and the list's end, confirmed.
const std::string kTwoDoses = "N\n1\n08:00\n1500\n1.5\n1\n20:00\n1000\n1\n\nY\n";
// Her two levels, confirmed, then the key that ends the estimate's pause.
const std::string kTwoLevels = "1\n10:30\n28\n1\n19:30\n7\n\nY\n ";
// These are the answers typed after option 2 and before the report is printed, with the
// confirmation and the key that ends the pause after it.
const std::string kIdentity = "DOE\nJANE\n12345\n401\nSMITH\nY\n ";

// The last regimen screen that ends in the options menu.
Snapshot OptionsScreen(const SessionResult& r) {
  // The search runs from the last screen back, so it finds the finished regimen screen and not an
  // earlier stage of it. Nothing found gives an empty snapshot, which the tests assert against
  // before they read rows.
  for (auto s = r.screens.rbegin(); s != r.screens.rend(); ++s) {
    if (TextAt(*s, 18, 5, 14) == "CHOOSE OPTION " && TextAt(*s, 12, 5, 17) == "ENTER DOSE (MG)= ") return *s;
  }
  return {};
}

TEST(AucdoseBayesTest, TwoLevelsAfterTheFirstDoseOnScreenAndOnPaper) {
  // After the estimate's pause, N leaves the target as it is, then come the dose, the interval and
  // a bare Enter for the infusion time. Option 2 leads to the report, and the last keys leave the
  // program, which hands over to TRIAGE.
  const auto r = Auc(kWoman + kTwoDoses + kTwoLevels + "N\n1000\n12\n\n2\n" + kIdentity + "N\n4\n4\n");
  EXPECT_EQ(r.chainTo, "TRIAGE");
  const Snapshot patient = FindScreen(r, 15, "TYPICAL PATIENT");
  ASSERT_FALSE(patient.empty());
  EXPECT_EQ(RowAt(patient, 10), Row("         ON INTERMITTENT HEMODIALYSIS (Y OR N)? N"));
  // At 2.2 pounds to the kilogram 143 pounds are 65 kg, and (140 - 45) x 65 / (72 x 0.7) x 0.85
  // for a woman gives 104.14.
  EXPECT_EQ(RowAt(patient, 13), Row("    CREATININE CLEARANCE= 104.14 ML/MIN (COCKROFT AND GAULT, TOTAL WEIGHT)"));
  // The typical clearance is 4.5 x (104.14/120)^0.8 = 4.02, and the volume 58.4 x 65/70 = 54.2.
  EXPECT_EQ(RowAt(patient, 15), Row("    THE GOTI 2018 MODEL'S TYPICAL PATIENT: CL= 4.02 L/HR, V1= 54.2 L"));

  const Snapshot estimate = FindScreen(r, 3, "BAYESIAN ESTIMATE WITH THE GOTI 2018 MODEL");
  ASSERT_FALSE(estimate.empty());
  EXPECT_EQ(RowAt(estimate, 6), Row("    CLEARANCE CL (L/HR)               4.30       4.02   95% 2.25 TO 8.23"));
  EXPECT_EQ(RowAt(estimate, 7), Row("    CENTRAL VOLUME V1 (L)             38.5       54.2"));
  EXPECT_EQ(RowAt(estimate, 8), Row("    PERIPHERAL VOLUME V2 (L)          41.8       38.4"));
  EXPECT_EQ(RowAt(estimate, 12), Row("      1      1  10:30      28.0      25.1         2.9"));
  EXPECT_EQ(RowAt(estimate, 13), Row("      2      1  19:30       7.0       8.1        -1.1"));
  EXPECT_EQ(RowAt(estimate, 19), Row("    AUC OF THE 24 HOURS BEFORE THE LAST LEVEL= 173 MG*H/L"));
  EXPECT_EQ(RowAt(estimate, 20), Row("    CURRENT 1000 MG EVERY 12 HOURS OVER 1 HOUR, AT STEADY STATE:"));
  // The figures hang together: 2000 mg a day over the clearance of 4.30 is 465, and over the ends
  // of its range, 8.23 and 2.25, it is 243 and 889. A change in the estimate therefore moves this
  // row, the table and the report together.
  EXPECT_EQ(RowAt(estimate, 21), Row("    AUC24= 465 MG*H/L (95% 243 TO 889), CMAX= 34.4, CMIN= 12.3 MG/L"));

  const Snapshot table = OptionsScreen(r);
  ASSERT_FALSE(table.empty());
  // Each area is again the daily dose over the clearance: 750 mg every 8 hours is 2250 mg a day,
  // and 2250 / 4.30 = 523. All five lie within 400 to 600 and at or under 4500 mg a day, so all
  // five carry the star.
  const char* rows[] = {
      "      8 H        750           1 H      31.9     15.7      523  *",
      "     12 H       1000           1 H      34.4     12.3      465  *",
      "     24 H       2250         2.5 H      52.4     10.4      523  *",
      "     36 H       3250         3.5 H      62.6      7.4      503  *",
      "     48 H       4250         4.5 H      71.6      5.3      494  *",
  };
  for (int i = 0; i < 5; ++i) EXPECT_EQ(RowAt(table, 6 + i), Row(rows[i])) << i;
  // Enter takes the current regimen's infusion time for the current dose and interval.
  EXPECT_EQ(RowAt(table, 13), Row("    INFUSION TIME= 1 HOUR"));
  EXPECT_EQ(RowAt(table, 14), Row("    PROJECTED CMAX= 34.4 MG/L               PROJECTED CMIN= 12.3 MG/L"));
  EXPECT_EQ(RowAt(table, 15), Row("    PROJECTED AUC24= 465 MG*H/L (95% RANGE 243 TO 889)"));

  for (const char* line : {
           "    SERUM CREATININE: 0.7 MG/DL             INTERMITTENT HEMODIALYSIS: NO",
           "         DOSE 1: DAY 1 08:00, 1500 MG OVER 1.5 HOURS",
           "         DOSE 2: DAY 1 20:00, 1000 MG OVER 1 HOUR",
           "         LEVEL 1: DAY 1 10:30, MEASURED 28.0, PREDICTED 25.1",
           "         LEVEL 2: DAY 1 19:30, MEASURED 7.0, PREDICTED 8.1",
           "    TWO-COMPARTMENT POPULATION MODEL: GOTI 2018 (REFERENCE 2)",
           "         CLEARANCE CL= 4.30 L/HR (4.02), 95% RANGE 2.25 TO 8.23",
           "         CENTRAL VOLUME V1= 38.5 L (54.2)",
           "         PERIPHERAL VOLUME V2= 41.8 L (38.4)",
           "         AUC OF THE 24 HOURS BEFORE THE LAST LEVEL= 173 MG*H/L",
           "              AUC24= 465 MG*H/L (95% RANGE 243 TO 889), CMAX= 34.4 MG/L, CMIN= 12.3 MG/L",
           "    MAINTENANCE DOSE= 1000 MG EVERY 12 HOURS",
           "    PROJECTED AUC24= 465 MG*H/L (95% RANGE 243 TO 889), WITHIN 400 TO 600",
           "         1.  Rybak MJ, Le J, Lodise TP, et al. Therapeutic monitoring of",
           "         2.  Goti V, Chaturvedula A, Fossler MJ, Mok S, Jacob JT. Hospitalized",
       }) {
    // With a line break required on both sides, only a whole printed line matches, so extra text
    // before or after it fails as well.
    EXPECT_NE(r.printed.find(std::string("\r\n") + line + "\r\n"), std::string::npos) << line;
  }
}

TEST(AucdoseBayesTest, NoDoseAndNoLevelIsTheTypicalPatient) {
  // The doses are answered as regular with a count of 0, so no first start is asked and the next
  // key is already the confirmation. The empty day after it ends the list of levels at once.
  const auto r = Auc("3\nF\n132\n64\n70\n1.2\nN\nY\n Y\n1000\n12\n1\n0\nY\n\nY\n N\n500\n12\n\n");
  const Snapshot estimate = FindScreen(r, 3, "NO LEVEL: THE MODEL'S TYPICAL PATIENT");
  ASSERT_FALSE(estimate.empty());
  // With no level to learn from, the estimate equals the typical value: 132 pounds are 60 kg, the
  // creatinine clearance is 70 x 60 / (72 x 1.2) x 0.85 = 41.3, and 4.5 x (41.3/120)^0.8 = 1.92.
  // The 95% range is still shown.
  EXPECT_EQ(RowAt(estimate, 6), Row("    CLEARANCE CL (L/HR)               1.92       1.92   95% 0.905 TO 4.07"));
  EXPECT_EQ(RowAt(estimate, 7), Row("    CENTRAL VOLUME V1 (L)             50.1       50.1"));
  EXPECT_EQ(RowAt(estimate, 20), Row("    NO CURRENT REGIMEN: NO DOSE GIVEN YET"));
  const Snapshot table = OptionsScreen(r);
  ASSERT_FALSE(table.empty());
  // The two rows fall on either side of the lower limit: 750 mg a day over 1.92 gives 391, without
  // a star, and 1000 mg a day gives 521, with one.
  EXPECT_EQ(RowAt(table, 6), Row("      8 H        250           1 H      18.7     14.5      391"));
  EXPECT_EQ(RowAt(table, 7), Row("     12 H        500           1 H      27.2     18.3      521  *"));
}

// What is typed up to the refused answer, and the line row 24 then shows.
struct Refused {
  const char* what;
  std::string keys;
  const char* row24;
};

TEST(AucdoseBayesTest, EachRefusalAndCautionHasItsLineOnRow24) {
  // The key strings build on each other, each stopping where the next question waits: at the first
  // dose's day, after one dose of 1000 mg from 08:00 to 10:00, and at the first level's day once
  // that dose is confirmed.
  const std::string listed = kWoman + "N\n";
  const std::string firstDose = listed + "1\n08:00\n1000\n2\n";
  const std::string regular = kWoman + "Y\n";
  const std::string levels = firstDose + "\nY\n";
  // Each case ends right after the answer in question, because a later accepted answer would clear
  // row 24. Times are set against the dose that runs from 08:00 to 10:00: a dose at 09:30 overlaps
  // it, and a level at 09:00 falls inside it. 1200 and 12:00 are the same time in two spellings.
  const std::vector<Refused> cases = {
      {"a day below 1", listed + "0\n", "DAY MUST BE A WHOLE NUMBER FROM 1 TO 60"},
      {"a day that is no number", listed + "X\n", "DAY MUST BE A WHOLE NUMBER FROM 1 TO 60"},
      {"a time that is no time", listed + "1\n24:00\n", "THE TIME MUST BE 00:00 TO 23:59 (HH:MM OR HHMM)"},
      {"minutes past 59", listed + "1\n0860\n", "THE TIME MUST BE 00:00 TO 23:59 (HH:MM OR HHMM)"},
      {"a dose at zero", listed + "1\n08:00\n0\n", "THE DOSE MUST BE GREATER THAN ZERO"},
      {"an infusion at zero", listed + "1\n08:00\n1000\n0\n", "THE INFUSION TIME MUST BE GREATER THAN ZERO"},
      {"a dose no vial holds", listed + "1\n08:00\n25000\n", "A DOSE ABOVE 10000 MG IS NOT TAKEN"},
      {"a dose before the one above it", firstDose + "1\n07:00\n1000\n1\n", "DOSE 2 IS BEFORE DOSE 1"},
      {"an infusion that overlaps the next dose", firstDose + "1\n09:30\n1000\n1\n",
       "THE INFUSION OF DOSE 1 OVERLAPS DOSE 2"},
      {"same doses: an infusion longer than the interval", regular + "1000\n12\n13\n2\n",
       "THE INFUSION OVERLAPS THE NEXT DOSE"},
      {"same doses: a count that is no whole number", regular + "1000\n12\n1\n2.5\n",
       "THE NUMBER OF DOSES MUST BE A WHOLE NUMBER FROM 0 TO 100"},
      {"a level before the first dose", levels + "1\n07:00\n10\n", "LEVEL 1 IS BEFORE THE FIRST DOSE"},
      {"two levels at the same time", levels + "1\n12:00\n10\n1\n1200\n9\n", "LEVEL 2 IS AT THE SAME TIME AS LEVEL 1"},
      {"a level at zero", levels + "1\n12:00\n0\n", "THE LEVEL MUST BE GREATER THAN ZERO"},
      {"a level in micrograms per litre", levels + "1\n12:00\n15000\n", "A LEVEL ABOVE 500 MG/L IS NOT TAKEN"},
      {"a level drawn during an infusion, taken", levels + "1\n09:00\n30\n", "LEVEL 1 WAS DRAWN DURING AN INFUSION"},
      {"a chosen infusion longer than its interval", levels + "1\n12:00\n20\n\nY\n N\n1000\n8\n9\n",
       "THE INFUSION OF 9 H WOULD OUTLAST THE INTERVAL"},
  };
  for (const Refused& c : cases) {
    const auto r = Auc(c.keys);
    EXPECT_EQ(RowAt(r.Last(), 24), Row(c.row24)) << c.what;
  }
  // Taken: the level drawn during an infusion is on the list and the next one is asked.
  const auto taken = Auc(levels + "1\n09:00\n30\n");
  EXPECT_EQ(TextAt(taken.Last(), 6, 3, 13), "LEVEL 2: DAY?");
}

TEST(AucdoseBayesTest, ChosenRegimensCautionsOnScreenAndPaper) {
  // The woman's estimate, CL 4.30 L/h.
  const std::string toRegimen = kWoman + kTwoDoses + kTwoLevels + "N\n";
  // At a clearance of 4.30, 3000 mg a day gives an area near 698, above 600, and 1000 mg a day
  // gives about 233, below 400. 6000 mg a day passes both the area's limit and the daily dose's,
  // so it has two cautions, while 2000 mg a day gives 465 and has none.
  const struct {
    std::string regimen;
    std::vector<std::string> cautions;
  } cases[] = {
      {"1500\n12\n\n", {"RISK OF KIDNEY INJURY RISES ABOVE AN AUC24 OF 600"}},
      {"500\n12\n\n", {"AN AUC24 BELOW 400 MAY NOT TREAT A SERIOUS MRSA INFECTION"}},
      {"2000\n8\n\n", {"RISK OF KIDNEY INJURY RISES ABOVE AN AUC24 OF 600", "THE DAILY DOSE OF 6000 MG IS ABOVE 4500 MG"}},
      {"1000\n12\n\n", {}},
  };
  for (const auto& c : cases) {
    const auto r = Auc(toRegimen + c.regimen + "2\n" + kIdentity + "N\n4\n4\n");
    const Snapshot shown = OptionsScreen(r);
    ASSERT_FALSE(shown.empty());
    // Both caution rows are checked in every case, so a row with no caution expected must be
    // blank, and an unexpected one fails the test.
    for (size_t i = 0; i < 2; ++i) {
      EXPECT_EQ(RowAt(shown, 16 + static_cast<int>(i)),
                Row(i < c.cautions.size() ? "    CAUTION: " + c.cautions[i] : ""))
          << c.regimen;
    }
    for (const std::string& caution : c.cautions) {
      EXPECT_NE(r.printed.find("\r\n         CAUTION: " + caution + "\r\n"), std::string::npos) << caution;
    }
  }
}

TEST(AucdoseBayesTest, ATargetOutsideTheBandIsTakenWithItsCaution) {
  // Y opens the target for change, 350 is typed and a second Y confirms it. The regimen chosen is
  // the one that has no caution of its own, so the caution looked for in the report can only be
  // the target's.
  const auto r = Auc(kWoman + kTwoDoses + kTwoLevels + "Y\n350\nY\n1000\n12\n\n2\n" + kIdentity + "N\n4\n4\n");
  const Snapshot shown = OptionsScreen(r);
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(RowAt(shown, 2), Row("    TARGET AUC24 IS SET AT 350 MG*H/L"));
  EXPECT_EQ(RowAt(shown, 3), Row("    CAUTION: THE TARGET IS OUTSIDE THE RECOMMENDED 400 TO 600 MG*H/L"));
  EXPECT_NE(r.printed.find("\r\n         CAUTION: THE TARGET IS OUTSIDE THE RECOMMENDED 400 TO 600 MG*H/L\r\n"),
            std::string::npos);
}

TEST(AucdoseBayesTest, DialysisAndTheClearancesCeiling) {
  // A young man whose clearance reaches the model's ceiling, on dialysis.
  const auto r = Auc("3\nM\n220\n70\n20\n0.5\nY\nY\n ");
  const Snapshot patient = FindScreen(r, 15, "TYPICAL PATIENT");
  ASSERT_FALSE(patient.empty());
  EXPECT_EQ(RowAt(patient, 13), Row("    CREATININE CLEARANCE= 150.00 ML/MIN (150 CAP) (COCKROFT AND GAULT, TOTAL WEIGHT)"));
  // 4.5 x (150/120)^0.8 x 0.7 and 58.4 x 100/70 x 0.5.
  EXPECT_EQ(RowAt(patient, 15), Row("    THE GOTI 2018 MODEL'S TYPICAL PATIENT: CL= 3.77 L/HR, V1= 41.7 L"));
}

}  // namespace

namespace auc {
namespace {

TEST(AucdoseBayesPlotTest, TheModelsCurveOverTheDosesAndTheChosenInterval) {
  BayesConsultation b;
  b.covariates = ModelCovariates(kGoti2018, false, 143, 45, 0.7, false);
  // Times here are hours from midnight of day 1, so the doses start at 8 and 20 and the levels are
  // drawn at 10.5 and 19.5. They are the same patient, doses and levels as in the session with two
  // levels, so its figures return in the labels.
  b.doses = {{8, 1500, 1.5}, {20, 1000, 1}};
  b.levels = {{10.5, 28}, {19.5, 7}};
  b.estimate = EstimatePatient(kGoti2018, b.covariates, b.doses, b.levels).values;
  b.chosen = ProjectOnEstimate(b.estimate, 1000, 12, 1);
  dosing::ReportPlot history, chosen;
  ASSERT_TRUE(HistoryPlot(b, &history));
  ASSERT_TRUE(ChosenPlot(b, &chosen));
  // From the first dose, hours counted from it; the peak of the first infusion is a point of its own.
  EXPECT_EQ(history.curve.front().x, 0);
  EXPECT_EQ(history.curve.front().y, 0);
  // The plot counts from the first dose at hour 8, so the end of its infusion at 9.5 is x = 1.5.
  // That value is exact in a float, which is why the point can be looked up by equality.
  const auto atEnd = std::find_if(history.curve.begin(), history.curve.end(), [](auto p) { return p.x == 1.5f; });
  ASSERT_NE(atEnd, history.curve.end());
  EXPECT_NEAR(atEnd->y, Concentration(b.estimate.individual, b.doses, 9.5), 1e-4);
  // The measured levels as points, where they were drawn; 7.0 lies under the curve, its figure below it.
  ASSERT_EQ(history.marks.size(), 2u);
  EXPECT_EQ(history.marks[0].at.x, 2.5f);
  EXPECT_EQ(history.marks[0].at.y, 28.0f);
  EXPECT_EQ(history.marks[0].label, "28.0");
  EXPECT_FALSE(history.marks[0].below);
  // The second level, 7.0, is less than the 8.1 predicted for its time, so its label goes below
  // the point, away from the curve.
  EXPECT_TRUE(history.marks[1].below);
  // One steady-state interval, shaded whole, its peak and trough marked with the figures shown.
  EXPECT_EQ(chosen.curve.back().x, 12.0f);
  EXPECT_EQ(chosen.areaTo, 12.0f);
  EXPECT_EQ(chosen.areaLabel, "AUC24 465 MG*H/L");
  ASSERT_EQ(chosen.marks.size(), 2u);
  EXPECT_EQ(chosen.marks[0].label, "CMAX 34.4");
  EXPECT_EQ(chosen.marks[1].label, "CMIN 12.3");
  // The bound is a little under the trough of 12.3 shown, because that figure is rounded to tenths
  // and the curve itself may lie slightly lower.
  for (const auto& p : chosen.curve) EXPECT_GE(p.y, 12.2f);  // never below the trough
  // No dose given: no history to draw.
  BayesConsultation none;
  EXPECT_FALSE(HistoryPlot(none, &history));
}

}  // namespace
}  // namespace auc
