/*
 * Checks the initial dose formulas and the level-based kinetics against worked numbers, band edges
 * and inputs that must be refused. The initial dose cases go through AssessPatient or call a
 * single formula directly; the level cases start from one shared example and change a field or two
 * to reach an edge. Refusals are compared as whole texts, so rewording a message means changing it
 * here too.
 */
#include "vancomycin/kinetics.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/terminal/numbers.h"
#include "levels/steady_state.h"

namespace vancomycin {
namespace {

// The record's fields as the initial dose screen fills them.
struct Shown {
  // The unprefixed maintenanceDose and intervalHours are Peterson and Lake's, while loadingDose
  // and creatinineClearance are Matzke's. ShownFor fills the fields by position, so their order
  // must match its return statement.
  float weightKg, heightTerm, leanBodyWeight, bodySurfaceArea, creatinineFloor,
      petersonLakeClearance, creatinineClearance, maintenanceDose, intervalHours, loadingDose,
      matzkeMaintenanceDose, matzkeInterval;
};

// Expects the patient to be accepted, so a refusal fails the calling test, though the values are
// still returned and compared.
Shown ShownFor(float male, float pounds, float inches, float age, float creatinine) {
  const auto assessed = AssessPatient({male != 0, pounds, inches, age, creatinine});
  EXPECT_EQ(assessed.refusal, "") << pounds << " lb";
  const InitialDoseValues& v = assessed.values;
  return {v.weightKg, v.body.heightTerm, v.body.leanBodyWeight, v.body.bodySurfaceArea,
          v.creatinineFloor, v.petersonLakeClearance, v.matzkeClearance, v.petersonLakeDose,
          v.petersonLakeInterval, v.matzkeLoadingDose, v.matzkeMaintenanceDose, v.matzkeInterval};
}

// 154 lb is 70 kg, and (140 - 40) * 70 / 72 gives the clearance of 97.22 for both methods, because
// a creatinine of 1 is not changed by the floor.
TEST(VancomycinInitialDoseTest, MaleWorkedExample) {
  const auto c = ShownFor(1, 154, 70, 40, 1.0f);
  EXPECT_FLOAT_EQ(c.weightKg, 70);
  // Ten inches over five feet at 2.3 kg an inch; with the base of 50 kg that makes the 73 by
  // height.
  EXPECT_FLOAT_EQ(c.heightTerm, 23);
  EXPECT_FLOAT_EQ(c.leanBodyWeight, 70);  // 73 by height, capped at the actual weight
  EXPECT_FLOAT_EQ(c.bodySurfaceArea, 1.87f);
  EXPECT_FLOAT_EQ(c.petersonLakeClearance, 97.22f);
  EXPECT_FLOAT_EQ(c.creatinineClearance, 97.22f);
  EXPECT_FLOAT_EQ(c.maintenanceDose, 560);
  // 97.22 is at least 90, the lowest clearance that gets 6 hours.
  EXPECT_FLOAT_EQ(c.intervalHours, 6);
  EXPECT_FLOAT_EQ(c.loadingDose, 1750);
  EXPECT_FLOAT_EQ(c.matzkeMaintenanceDose, 1330);
  EXPECT_EQ(dosing::FreeFormNumber(c.matzkeInterval), " 16.278 ");
}

TEST(VancomycinInitialDoseTest, FemaleWorkedExample) {
  const auto c = ShownFor(0, 132, 64, 70, 2.0f);
  EXPECT_NEAR(c.weightKg, 60, 1e-5);
  // 45.5 + 4 * 2.3 for a woman of 64 inches, which is below her actual 60 kg and so is not capped.
  EXPECT_NEAR(c.leanBodyWeight, 54.7f, 1e-4);  // kept unrounded
  EXPECT_EQ(dosing::RoundWhole(c.leanBodyWeight), 55);
  EXPECT_FLOAT_EQ(c.bodySurfaceArea, 1.66f);
  // (140 - 70) * 54.7 / (72 * 2) is 26.59, and the factor of 0.88 for a woman brings it to 23.4.
  EXPECT_FLOAT_EQ(c.petersonLakeClearance, 23.4f);
  EXPECT_FLOAT_EQ(c.creatinineClearance, 23.4f);
  // 8 mg for each of the 54.7 kg; rounding the weight to 55 first would give 440.
  EXPECT_NEAR(c.maintenanceDose, 437.6f, 1e-3);
  EXPECT_EQ(dosing::RoundWhole(c.maintenanceDose), 438);
  EXPECT_FLOAT_EQ(c.intervalHours, 24);
  EXPECT_FLOAT_EQ(c.loadingDose, 1500);
  EXPECT_FLOAT_EQ(c.matzkeMaintenanceDose, 1140);
  // On the line from 20 to 40: 60 - (561.6 - 480) / 20 = 55.92.
  EXPECT_EQ(dosing::FreeFormNumber(c.matzkeInterval), " 55.92 ");
}

TEST(VancomycinInitialDoseTest, ClearancesFloorsAndCaps) {
  // A creatinine below 1 is raised to 1 for Peterson and Lake only: the two differ by 1 / 0.8.
  auto c = ShownFor(1, 154, 70, 100, 0.8f);
  EXPECT_FLOAT_EQ(c.creatinineFloor, 1);
  // 40 * 70 / 72 = 38.89 with the creatinine raised to 1; dividing by the typed 0.8 gives the
  // 48.61 below.
  EXPECT_FLOAT_EQ(c.petersonLakeClearance, 38.89f);
  EXPECT_FLOAT_EQ(c.creatinineClearance, 48.61f);
  // Young and a low creatinine: each clearance stops at its cap.
  c = ShownFor(1, 154, 70, 20, 0.5f);
  // Uncapped, the two would be 116.67 and 233.33.
  EXPECT_FLOAT_EQ(c.petersonLakeClearance, 100);
  EXPECT_FLOAT_EQ(c.intervalHours, 6);
  EXPECT_FLOAT_EQ(c.creatinineClearance, 120);
  EXPECT_FLOAT_EQ(c.matzkeInterval, 12);
}

TEST(VancomycinInitialDoseTest, LowClearanceHasNoPetersonLakeRegimen) {
  // A clearance of 13.89: only Matzke recommends.
  const auto assessed = AssessPatient({true, 154, 70, 40, 7});
  EXPECT_EQ(assessed.refusal, "");
  EXPECT_FALSE(assessed.values.hasPetersonLakeRegimen);
  EXPECT_FLOAT_EQ(assessed.values.matzkeClearance, 13.89f);
  // 7000 / (72 * 6) = 16.2, just over the limit of 16, where a creatinine of 7 falls short of it.
  EXPECT_TRUE(AssessPatient({true, 154, 70, 40, 6}).values.hasPetersonLakeRegimen);  // 16.2
}

TEST(VancomycinInitialDoseTest, PetersonLakeBandsIncludeTheirLowerEdges) {
  // Pairs of values stand on and just under each edge, so changing a >= to > in the bands fails
  // here.
  const struct {
    float clearance, hours;
  } bands[] = {{100, 6},   {90.01f, 6}, {90, 6},      {89.99f, 8},  {70, 8},
               {69.99f, 12}, {46, 12},  {45.99f, 18}, {30, 18},    {29.99f, 24}, {16, 24}};
  for (const auto& b : bands) {
    EXPECT_EQ(PetersonLakeInterval(b.clearance), b.hours) << b.clearance;
  }
  EXPECT_FALSE(HasPetersonLakeRegimen(15.99f));
  EXPECT_TRUE(HasPetersonLakeRegimen(16));
}

TEST(VancomycinInitialDoseTest, MatzkeNomogramPointsAndLines) {
  // The first nine rows are the nomogram's own points; the others lie midway between neighbours,
  // such as 2.5, where 288 - 360 / 5 = 216.
  const struct {
    float clearance, hours;
  } points[] = {{0, 288},  {5, 144},  {10, 96},  {20, 60},   {40, 36},  {60, 24}, {80, 18},
                {100, 16}, {120, 12}, {2.5f, 216}, {7.5f, 120}, {15, 78}, {30, 48}, {50, 30},
                {70, 21},  {90, 17},  {110, 14}};
  // The steepest line falls 28.8 hours per unit of clearance, so a step of 0.001 moves the
  // interval by at most about 0.03. The tolerance of 0.2 allows that and still catches a jump
  // between lines.
  for (const auto& p : points) {
    EXPECT_NEAR(MatzkeInterval(p.clearance), p.hours, 1e-4) << p.clearance;
    // Continuous across each edge: just above a point the next line starts from the same value.
    EXPECT_NEAR(MatzkeInterval(p.clearance + 0.001f), p.hours, 0.2) << p.clearance;
  }
  EXPECT_TRUE(std::isnan(MatzkeInterval(-0.01f)));
}

TEST(VancomycinInitialDoseTest, DailyDoseCaution) {
  EXPECT_FALSE(ExceedsDailyMaximum(DailyDose(DosesPerDay(12), 1000)));  // exactly 2000
  EXPECT_TRUE(ExceedsDailyMaximum(DailyDose(DosesPerDay(8), 1000)));
  // Three doses of 1043 mg; the product is not rounded or capped.
  EXPECT_FLOAT_EQ(DailyDose(DosesPerDay(8), 1043), 3129);
  EXPECT_FALSE(ExceedsDailyMaximum(DailyDose(DosesPerDay(24), 2000)));
}

TEST(VancomycinInitialDoseTest, PatientsThatCannotBeDosed) {
  // The creatinine is fixed at 1 in the call below. An empty problem means the patient must be
  // accepted. In the row of 3e38 lb, 25 mg/kg goes beyond the range of a float, so the loading
  // dose is infinite.
  const struct {
    float male, pounds, inches, age;
    const char* problem;
  } cases[] = {
      {1, 154, 0, 40, "HEIGHT AND WEIGHT MUST GIVE A BODY SURFACE AREA ABOVE ZERO"},
      {1, 0, 70, 40, "HEIGHT AND WEIGHT MUST GIVE A BODY SURFACE AREA ABOVE ZERO"},
      {1, -154, 70, 40, "HEIGHT AND WEIGHT MUST GIVE A BODY SURFACE AREA ABOVE ZERO"},
      {1, 154, -70, 40, "HEIGHT AND WEIGHT MUST GIVE A BODY SURFACE AREA ABOVE ZERO"},
      {1, 154, 70, 141, "AGE, HEIGHT AND WEIGHT GIVE A CREATININE CLEARANCE BELOW ZERO"},
      // 45.5 kg less 2.3 kg an inch under five feet: a lean weight below zero, which with a
      // negative age term would give a clearance above zero again.
      {0, 154, 30, 40, "HEIGHT GIVES A LEAN BODY WEIGHT AT OR BELOW ZERO"},
      {0, 154, 30, 200, "HEIGHT GIVES A LEAN BODY WEIGHT AT OR BELOW ZERO"},
      {1, 3e38f, 70, 10, "THESE VALUES ARE OUT OF RANGE FOR THE CALCULATION"},
      {1, 154, 70, 140, ""},  // a clearance of 0: 288 hours
  };
  for (const auto& k : cases) {
    EXPECT_EQ(AssessPatient({k.male != 0, k.pounds, k.inches, k.age, 1}).refusal, k.problem)
        << k.pounds << " " << k.inches << " " << k.age;
  }
}

TEST(VancomycinInitialDoseTest, TargetsThatGiveNoIdealInterval) {
  EXPECT_EQ(levels::TargetsProblem(30, 5), "");
  EXPECT_EQ(levels::TargetsProblem(-30, 5), "TARGET PEAK / TARGET TROUGH MUST BE GREATER THAN ZERO");
  EXPECT_EQ(levels::TargetsProblem(0, 5), "TARGET PEAK / TARGET TROUGH MUST BE GREATER THAN ZERO");
  // Each target is a valid float, but their ratio of 3e41 is not.
  EXPECT_EQ(levels::TargetsProblem(3e38f, 1e-3f), "TARGET LEVELS ARE OUT OF RANGE FOR THE CALCULATION");
}

// Infusion 1 h, targets 30 and 5; trough before 8 drawn 30 minutes before the start; 1000 mg;
// peak 30 drawn 60 minutes after the end; trough after 10, 10 hours after the peak.
levels::MeasuredLevels LevelsExample() {
  levels::MeasuredLevels m;
  m.infusionHours = 1;
  m.troughBefore = 8;
  m.troughLeadHours = 30 / 60.0f;
  m.sampleDose = 1000;
  m.measuredPeak = 30;
  m.peakDelayHours = 60 / 60.0f;
  m.troughAfter = 10;
  m.peakTroughHours = 10;
  return m;
}

TEST(VancomycinLevelsTest, WorkedExample) {
  const auto assessed = levels::AssessMeasuredLevels(LevelsExample(), 30, 5);
  EXPECT_EQ(assessed.refusal, "");
  const levels::LevelKinetics& c = assessed.values;
  // The level falls from 30 to 10 in 10 hours, so the rate is ln(3) / 10.
  EXPECT_EQ(dosing::FreeFormNumber(c.eliminationRate), " .1098612 ");
  // ln(2) / 0.1098612 is 6.31, so this expects the half-life in whole hours.
  EXPECT_FLOAT_EQ(c.halfLife, 6);
  // The peak was drawn an hour late, so it is carried back up: 30 * e^(0.1098612 * 1). The trough
  // was drawn half an hour early, so it is carried down: 8 * e^(-0.1098612 * 0.5).
  EXPECT_NEAR(c.truePeak, 33.4837f, 1e-4);
  EXPECT_NEAR(c.trueTrough, 7.5724f, 1e-4);
  EXPECT_NEAR(c.distributionVolume, 35.47f, 1e-2);

  // The table's doses are whole mg; the levels are those of the rounded dose.
  const struct {
    float interval, dose, peak, trough;
  } rows[] = {{6, 542, 29.98f, 17.31f},
              {8, 657, 30, 13.9f},
              {12, 823, 30, 8.96f},
              {16, 930, 30, 5.77f},
              {24, 1043, 29.99f, 2.4f}};
  const float k = c.eliminationRate, v = c.distributionVolume;
  for (const auto& r : rows) {
    // At 6 hours the exact dose is about 542.4 mg; giving 542 makes the peak 29.98 instead of 30,
    // and five hours of decay after the infusion leave 17.31.
    const float dose = dosing::RoundWhole(levels::DoseForTargetPeak(30, k, v, 1, r.interval));
    const float peak = levels::SteadyStatePeak(dose, k, v, 1, r.interval);
    EXPECT_EQ(dose, r.dose) << r.interval;
    EXPECT_FLOAT_EQ(peak, r.peak) << r.interval;
    EXPECT_FLOAT_EQ(levels::SteadyStateTrough(peak, k, 1, r.interval), r.trough) << r.interval;
  }
  // ln(30 / 5) / k is 16.31 hours of decay, plus the 1-hour infusion.
  EXPECT_FLOAT_EQ(levels::IdealInterval(30, 5, k, 1), 17.31f);
}

// With no time to correct for, the decay factor is 1, so the measured levels must come back
// unchanged.
TEST(VancomycinLevelsTest, NoTroughBeforeAndNoPeakDelay) {
  auto m = LevelsExample();
  m.troughBefore = 0;
  m.troughLeadHours = 0;
  m.peakDelayHours = 0;
  const levels::LevelKinetics c = levels::KineticsFromLevels(m);
  EXPECT_EQ(c.trueTrough, 0);
  EXPECT_EQ(c.truePeak, 30);
}

TEST(VancomycinLevelsTest, LevelsThatGiveNoRegimen) {
  auto m = LevelsExample();
  // Equal to the trough after the dose, which is already enough to refuse: ln(10 / 10) would give
  // an elimination rate of 0.
  m.measuredPeak = 10;  // not above the trough after the dose
  EXPECT_EQ(levels::AssessMeasuredLevels(m, 30, 5).refusal,
            "PEAK LEVEL MUST BE ABOVE THE TROUGH AFTER THE DOSE");
  m = LevelsExample();
  m.sampleDose = 0;  // a volume of 0
  EXPECT_EQ(levels::AssessMeasuredLevels(m, 30, 5).refusal,
            "VOLUME OF DISTRIBUTION IS ZERO: NO REGIMEN CAN BE CALCULATED");
  // Targets the levels cannot reach are the levels' refusal too.
  EXPECT_EQ(levels::AssessMeasuredLevels(LevelsExample(), 5, 30).refusal,
            "TARGET TROUGH LEVEL MUST BE BELOW THE TARGET PEAK LEVEL");
}

}  // namespace
}  // namespace vancomycin
