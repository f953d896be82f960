#include "renal/kinetics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "clinical/body_measures.h"
#include "core/terminal/numbers.h"

namespace renal {
namespace {

using dosing::PictureNumber;

// Sex, pounds, inches, age, chronic failure, rising, the recent and earlier creatinine, days.
Patient Of(char sex, float pounds, float inches, float age, bool chronic, bool rising,
           float recent, float earlier = 0, float days = 0) {
  return {sex == 'M', pounds, inches, age, {recent, chronic, rising, earlier, days}};
}

Clearances Values(const Patient& p) {
  const auto outcome = EstimateClearances(p);
  EXPECT_EQ(outcome.refusal, "") << p.weightPounds << " lb";
  return outcome.values;
}

// The calculated-data screen's pictures for the worked patients.
TEST(RenalClearanceTest, WorkedPatientsShowTheirValues) {
  struct Case {
    Patient patient;
    const char *lean, *surface, *jelliffe, *cockroft;
  } cases[] = {
      // 70 kg is below the 73 kg the height gives.
      {Of('M', 154, 70, 60, false, false, 1.0f), " 70.0", " 1.87", " 77.09", " 72.04"},
      {Of('M', 154, 70, 60, true, false, 3.0f), " 70.0", " 1.87", " 24.00", " 24.01"},
      {Of('M', 154, 70, 60, false, true, 2.0f, 1.0f, 2), " 70.0", " 1.87", " 34.04", " 36.02"},
      {Of('F', 110, 64, 45, false, false, 0.8f), " 50.0", " 1.51", " 86.51", " 83.01"},
      {Of('F', 330, 62, 50, false, false, 1.2f), " 50.1", " 2.63", " 44.21", " 42.32"},
      // Under 16: the actual weight; both clearances limited to 100.
      {Of('M', 66, 50, 10, false, false, 0.5f), " 30.0", " 1.05", "100.00", "100.00"},
  };
  for (const auto& t : cases) {
    const Clearances c = Values(t.patient);
    const std::string who = std::to_string(t.patient.weightPounds) + " lb";
    EXPECT_EQ(PictureNumber("###.#", c.leanBodyWeight), t.lean) << who;
    EXPECT_EQ(PictureNumber("##.##", c.bodySurfaceArea), t.surface) << who;
    EXPECT_EQ(PictureNumber("###.##", c.jelliffeClearance), t.jelliffe) << who;
    EXPECT_EQ(PictureNumber("###.##", c.cockroftClearance), t.cockroft) << who;
  }
}

TEST(RenalClearanceTest, HeavyPatientCountsAFifthOfTheExcessWeight) {
  const Clearances c = Values(Of('F', 330, 62, 50, false, false, 1.2f));
  EXPECT_NEAR(c.weightKg, 150, 1e-4);
  EXPECT_NEAR(c.leanBodyWeight, 50.1f, 1e-4);
  EXPECT_NEAR(c.clearanceWeight, 70.08f, 1e-4);
  // The surface area is computed from the actual weight.
  EXPECT_NEAR(c.weightPower, 13.17f, 0.01f);
}

TEST(RenalClearanceTest, BoundariesOfTheWeightRules) {
  // Exactly 16 years takes the height formula: 73 kg below the actual 80 kg.
  EXPECT_NEAR(Values(Of('M', 176, 70, 16, false, false, 1)).leanBodyWeight, 73, 1e-4);
  EXPECT_NEAR(Values(Of('M', 176, 70, 15.9f, false, false, 1)).leanBodyWeight, 80, 1e-4);
  // A weight equal to the height formula's value leaves it as it is.
  EXPECT_NEAR(Values(Of('M', 160.6f, 70, 40, false, false, 1)).leanBodyWeight, 73, 1e-4);
  // Exactly 100 stays 100; the limit comes after the normalisation to 1.73 m2.
  const Clearances boy = Values(Of('M', 66, 50, 10, false, false, 0.5f));
  EXPECT_EQ(boy.jelliffeClearance, 100);
  EXPECT_EQ(boy.cockroftClearance, 100);
}

TEST(RenalClearanceTest, ChronicFailureAndRisingCreatinineTogether) {
  // The chronic reduction comes first; the rise is then taken off the reduced excretion, on the
  // lean body weight.
  const Clearances c = Values(Of('M', 154, 70, 60, true, true, 2.0f, 1.0f, 2));
  const double excretion = (29.3 - 0.203 * 60) * 70;
  const double reduced = static_cast<float>((1.035 - 0.0337 * 2.0f) * static_cast<float>(excretion));
  EXPECT_NEAR(c.creatinineProduction, reduced - 1.0 * 4 * 70 / 2, 0.01);
  // The earlier creatinine and the days are not read when it is not rising.
  EXPECT_EQ(Values(Of('M', 154, 70, 60, true, false, 2.0f, 1e30f, 0)).creatinineProduction,
            static_cast<float>(reduced));
}

TEST(RenalClearanceTest, ParametersThatGiveNoUsableClearanceAreNamed) {
  struct Case {
    Patient patient;
    std::string problem;
  } cases[] = {
      {Of('M', 0, 70, 60, false, false, 1), clinical::kNoSurfaceArea},
      {Of('M', 154, 0, 60, false, false, 1), clinical::kNoSurfaceArea},
      {Of('F', 154, 30, 60, false, false, 1), "HEIGHT GIVES A LEAN BODY WEIGHT AT OR BELOW ZERO"},
      {Of('M', 154, 70, 140, false, false, 1), "AGE GIVES A CREATININE CLEARANCE AT OR BELOW ZERO"},
      {Of('M', 154, 70, 200, false, false, 1), "AGE GIVES A CREATININE CLEARANCE AT OR BELOW ZERO"},
      {Of('M', 154, 70, 60, true, false, 31), "SERUM CREATININE GIVES A JELLIFFE CLEARANCE AT OR BELOW ZERO"},
      // In chronic failure with a creatinine of 31 the steady excretion is already below zero: the
      // rise is not what is to blame.
      {Of('M', 154, 70, 60, true, true, 31, 30, 1),
       "SERUM CREATININE GIVES A JELLIFFE CLEARANCE AT OR BELOW ZERO"},
      {Of('M', 3e38f, 70, 60, false, false, 1), "THESE VALUES ARE OUT OF RANGE FOR THE CALCULATION"},
      {Of('M', 154, 70, 60, false, true, 1e-38f, 3e38f, 1e-30f),
       "THESE VALUES ARE OUT OF RANGE FOR THE CALCULATION"},
      // A creatinine next to zero makes both clearances infinite before they are limited to 100:
      // a clearance of 100 would be shown for a value that is no number.
      {Of('M', 154, 70, 60, false, false, 1e-45f), "THESE VALUES ARE OUT OF RANGE FOR THE CALCULATION"},
      {Of('F', 110, 64, 45, false, false, 2e-37f), "THESE VALUES ARE OUT OF RANGE FOR THE CALCULATION"},
      {Of('M', 154, 70, 60, true, true, 1e-40f, 0, 1), "THESE VALUES ARE OUT OF RANGE FOR THE CALCULATION"},
  };
  for (const auto& t : cases) {
    EXPECT_EQ(EstimateClearances(t.patient).refusal, t.problem)
        << t.patient.weightPounds << " lb, " << t.patient.heightInches << " in, "
        << t.patient.ageYears << " y";
  }
  // A large but computable patient stays accepted, and so does a creatinine small enough to give
  // clearances far above the limit that are still numbers.
  EXPECT_EQ(EstimateClearances(Of('M', 1000, 90, 139, true, false, 30)).refusal, "");
  const auto tiny = EstimateClearances(Of('M', 154, 70, 60, false, false, 1e-30f));
  EXPECT_EQ(tiny.refusal, "");
  EXPECT_EQ(tiny.values.jelliffeClearance, 100);
  EXPECT_EQ(tiny.values.cockroftClearance, 100);
}

// A rise steep enough to take Jelliffe's estimate to zero or below is a kidney clearing next to
// nothing: the clearance is 0 and said to be so, Cockroft and Gault as computed. Only the rise may
// do it: a creatinine that gives no clearance even when steady is still refused.
TEST(RenalClearanceTest, ASteepRiseGivesAJelliffeClearanceOfZero) {
  struct Case {
    Patient patient;
    const char* cockroft;
  } const cases[] = {
      {Of('M', 154, 70, 60, false, true, 6, 1, 1), " 12.01"},
      {Of('F', 110, 64, 45, false, true, 3, 0.8f, 0.5f), " 22.14"},
      {Of('M', 154, 70, 60, true, true, 8, 2, 1), "  9.01"},
  };
  for (const auto& k : cases) {
    const auto outcome = EstimateClearances(k.patient);
    EXPECT_EQ(outcome.refusal, "") << k.patient.creatinine.recent;
    EXPECT_TRUE(outcome.values.noJelliffeClearance) << k.patient.creatinine.recent;
    EXPECT_EQ(outcome.values.jelliffeClearance, 0.0f);
    EXPECT_FALSE(std::signbit(outcome.values.jelliffeClearance));
    EXPECT_LT(outcome.values.creatinineProduction, 0) << k.patient.creatinine.recent;
    EXPECT_EQ(PictureNumber("###.##", outcome.values.jelliffeClearance), "  0.00");
    EXPECT_EQ(PictureNumber("###.##", outcome.values.cockroftClearance), k.cockroft);
  }
  // A gentle rise leaves a clearance above zero, and no word of it.
  const auto gentle = EstimateClearances(Of('M', 154, 70, 60, false, true, 2, 1, 2));
  EXPECT_FALSE(gentle.values.noJelliffeClearance);
  EXPECT_EQ(PictureNumber("###.##", gentle.values.jelliffeClearance), " 34.04");
  const auto steadyNone = EstimateClearances(Of('M', 154, 70, 60, true, true, 31, 30, 1));
  EXPECT_EQ(steadyNone.refusal, "SERUM CREATININE GIVES A JELLIFFE CLEARANCE AT OR BELOW ZERO");
}

}  // namespace
}  // namespace renal
