/*
 * Checks the clearance calculation on worked patients, at the edges of its weight rules and on
 * parameters it must refuse. Record turns a short row of typed values into a consultation whose
 * derived fields are still zero; ComputeClearances then fills them, or ClearanceProblem works them
 * out on its own copy and names what is wrong. Values shown on the screen are compared as
 * formatted text, the inner steps as numbers with a tolerance.
 */
#include "renal/clearance.h"

#include <gtest/gtest.h>

#include <string>

#include "core/body_measures.h"
#include "core/numbers.h"

namespace renal {
namespace {

using dosing::PictureNumber;

// Inside this unnamed namespace the name hides the renal::Patient that a consultation holds. Rows
// fill the fields by position, so their order matters; earlier and days count only when rising is
// a yes.
struct Patient {
  const char* sex;
  float pounds, inches, age;
  const char* chronic;
  const char* rising;
  float recent, earlier, days;
};

RenalConsultation Record(const Patient& p) {
  RenalConsultation c;
  c.sexAnswer = p.sex;
  // The height formula reads this flag while the clearance formulas read the sex answer, so both
  // must agree.
  c.maleFlag = c.sexAnswer == "M" || c.sexAnswer == "m" ? 1.0f : 0.0f;
  c.weightPounds = p.pounds;
  // ComputeClearances takes the weight in kilograms as given and does not derive it from pounds,
  // so it has to be set here: 154 lb gives 70 kg.
  c.weightKg = dosing::WeightKgOver2_2(p.pounds);
  c.heightInches = p.inches;
  c.ageYears = p.age;
  c.chronicFailureAnswer = p.chronic;
  c.risingAnswer = p.rising;
  c.creatinineRecent = p.recent;
  c.creatinineEarlier = p.earlier;
  c.daysBetween = p.days;
  return c;
}

// The calculated-data screen's pictures for the worked patients.
TEST(RenalClearanceTest, WorkedPatientsShowTheirValues) {
  struct Case {
    Patient patient;
    const char *lean, *surface, *jelliffe, *cockroft;
  } cases[] = {
      // 70 kg is below the 73 kg the height gives.
      {{"M", 154, 70, 60, "N", "N", 1.0f, 0, 0}, " 70.0", " 1.87", " 77.09", " 72.04"},
      {{"M", 154, 70, 60, "Y", "N", 3.0f, 0, 0}, " 70.0", " 1.87", " 24.00", " 24.01"},
      {{"m", 154, 70, 60, "n", "y", 2.0f, 1.0f, 2}, " 70.0", " 1.87", " 34.04", " 36.02"},
      {{"F", 110, 64, 45, "N", "N", 0.8f, 0, 0}, " 50.0", " 1.51", " 86.51", " 83.01"},
      {{"f", 330, 62, 50, "N", "N", 1.2f, 0, 0}, " 50.1", " 2.63", " 44.21", " 42.32"},
      // Under 16: the actual weight; both clearances limited to 100.
      {{"M", 66, 50, 10, "N", "N", 0.5f, 0, 0}, " 30.0", " 1.05", "100.00", "100.00"},
  };
  for (const auto& t : cases) {
    RenalConsultation c = Record(t.patient);
    ComputeClearances(c);
    const std::string who = std::string(t.patient.sex) + " " + std::to_string(t.patient.pounds);
    // The picture fixes width and decimals, so the leading blanks in the expected texts are part
    // of the comparison.
    EXPECT_EQ(PictureNumber("###.#", c.leanBodyWeight), t.lean) << who;
    EXPECT_EQ(PictureNumber("##.##", c.bodySurfaceArea), t.surface) << who;
    EXPECT_EQ(PictureNumber("###.##", c.jelliffeClearance), t.jelliffe) << who;
    EXPECT_EQ(PictureNumber("###.##", c.cockroftClearance), t.cockroft) << who;
    EXPECT_EQ(ClearanceProblem(c), "") << who;
  }
}

TEST(RenalClearanceTest, HeavyPatientCountsAFifthOfTheExcessWeight) {
  RenalConsultation c = Record({"F", 330, 62, 50, "N", "N", 1.2f, 0, 0});
  ComputeClearances(c);
  EXPECT_NEAR(c.weightKg, 150, 1e-4);
  EXPECT_NEAR(c.leanBodyWeight, 50.1f, 1e-4);
  // The lean weight is 45.5 + 2 x 2.3 = 50.1 kg, the excess 99.9 kg, and a fifth of it, 19.98,
  // brings the weight to 70.08 kg.
  EXPECT_NEAR(c.clearanceWeight, 70.08f, 1e-4);
  // The surface area is computed from the actual weight.
  EXPECT_NEAR(c.weightPower, 13.17f, 0.01f);
}

TEST(RenalClearanceTest, BoundariesOfTheWeightRules) {
  // Exactly 16 years takes the height formula: 73 kg below the actual 80 kg.
  RenalConsultation adult = Record({"M", 176, 70, 16, "N", "N", 1, 0, 0});
  ComputeClearances(adult);
  // For a man of 70 inches the formula gives 45.5 + 4.5 + 10 x 2.3 = 73 kg. At 15.9 years the same
  // patient keeps the actual 80 kg.
  EXPECT_NEAR(adult.leanBodyWeight, 73, 1e-4);
  RenalConsultation child = Record({"M", 176, 70, 15.9f, "N", "N", 1, 0, 0});
  ComputeClearances(child);
  EXPECT_NEAR(child.leanBodyWeight, 80, 1e-4);
  // A weight equal to the height formula's value leaves it as it is.
  RenalConsultation equal = Record({"M", 160.6f, 70, 40, "N", "N", 1, 0, 0});
  ComputeClearances(equal);
  EXPECT_NEAR(equal.leanBodyWeight, 73, 1e-4);
  // Exactly 100 stays 100; the limit comes after the normalisation to 1.73 m2.
  RenalConsultation boy = Record({"M", 66, 50, 10, "N", "N", 0.5f, 0, 0});
  ComputeClearances(boy);
  EXPECT_EQ(boy.jelliffeClearance, 100);
  EXPECT_EQ(boy.cockroftClearance, 100);
}

TEST(RenalClearanceTest, ChronicFailureAndRisingCreatinineTogether) {
  // The chronic reduction comes first; the rise is then taken off the reduced excretion, on the
  // lean body weight.
  RenalConsultation c = Record({"M", 154, 70, 60, "Y", "Y", 2.0f, 1.0f, 2});
  ComputeClearances(c);
  const double excretion = (29.3 - 0.203 * 60) * 70;
  // Worked through, the excretion is 17.12 x 70 = 1198.4, the factor 0.9676 reduces it to about
  // 1159.6, and a rise of 1.0 over 2 days takes off 140, leaving about 1019.6. Taking the rise off
  // first would give a different result.
  const double reduced = static_cast<float>((1.035 - 0.0337 * 2.0f) * static_cast<float>(excretion));
  EXPECT_NEAR(c.creatinineProduction, reduced - 1.0 * 4 * 70 / 2, 0.01);
}

// The cases also fix the order of the checks: at age 200 both clearances fail, yet the age is
// named. A creatinine of 31 in chronic failure makes the factor 1.035 - 0.0337 x 31 negative,
// while 30 leaves it just above zero. A rise of 5 in one day takes 1400 from an excretion of
// 1198.4, so the rise is blamed.
TEST(RenalClearanceTest, ParametersThatGiveNoUsableClearanceAreNamed) {
  struct Case {
    Patient patient;
    std::string problem;
  } cases[] = {
      {{"M", 0, 70, 60, "N", "N", 1, 0, 0}, dosing::kNoSurfaceArea},
      {{"M", 154, 0, 60, "N", "N", 1, 0, 0}, dosing::kNoSurfaceArea},
      {{"F", 154, 30, 60, "N", "N", 1, 0, 0}, "HEIGHT GIVES A LEAN BODY WEIGHT AT OR BELOW ZERO"},
      {{"M", 154, 70, 140, "N", "N", 1, 0, 0}, "AGE GIVES A CREATININE CLEARANCE AT OR BELOW ZERO"},
      {{"M", 154, 70, 200, "N", "N", 1, 0, 0}, "AGE GIVES A CREATININE CLEARANCE AT OR BELOW ZERO"},
      {{"M", 154, 70, 60, "Y", "N", 31, 0, 0},
       "SERUM CREATININE GIVES A JELLIFFE CLEARANCE AT OR BELOW ZERO"},
      {{"M", 154, 70, 60, "N", "Y", 6, 1, 1},
       "THE RISE IN SERUM CREATININE GIVES A JELLIFFE CLEARANCE AT OR BELOW ZERO"},
      {{"M", 3e38f, 70, 60, "N", "N", 1, 0, 0}, "THESE VALUES ARE OUT OF RANGE FOR THE CALCULATION"},
      {{"M", 154, 70, 60, "N", "Y", 1e-38f, 3e38f, 1e-30f},
       "THESE VALUES ARE OUT OF RANGE FOR THE CALCULATION"},
  };
  for (const auto& t : cases) {
    EXPECT_EQ(ClearanceProblem(Record(t.patient)), t.problem)
        << t.patient.pounds << " lb, " << t.patient.inches << " in, " << t.patient.age << " y";
  }
  // A large but computable patient stays accepted.
  EXPECT_EQ(ClearanceProblem(Record({"M", 1000, 90, 139, "Y", "N", 30, 0, 0})), "");
}

}  // namespace
}  // namespace renal
