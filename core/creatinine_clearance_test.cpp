/*
 * Checks the clearance formulas by chaining them from a patient's raw measurements to the text a
 * screen would show, then tests the weight adjustment, the cap and the single-precision results
 * separately. The chain computes the lean weight, clearance weight and surface area first, because
 * both clearances depend on them. Expected values are formatted strings, so the worked patients
 * also exercise the rounding in PictureNumber.
 */
#include "core/creatinine_clearance.h"

#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "core/numbers.h"

namespace dosing {
namespace {

struct Patient {
  const char* who;
  bool male;
  float pounds, inches, age;
  bool chronicFailure, rising;
  // earlier and days are read only when rising is set; the other patients leave them at 0, which
  // never reaches the division by days.
  float recent, earlier, days;
};

struct Shown {
  std::string leanBodyWeight, bodySurfaceArea, jelliffe, cockroft;  // as renaldose shows them
};

// The renal patient screen's chain: lean body weight from height (the actual weight when it is
// lower, or under 16 years), the unrounded surface area, then both clearances on 1.73 m2, at most 100.
Shown RenalClearances(const Patient& p) {
  const float weightKg = static_cast<float>(p.pounds / 2.2);
  const float heightTerm = static_cast<float>((p.inches - 60.0) * 2.3);
  // Below 60 inches the height term is negative: the boy's 50 inches give -23, so 45.5 + 4.5 - 23
  // = 27 kg.
  float lean = static_cast<float>(45.5 + 4.5 * (p.male ? 1 : 0) + heightTerm);
  if (weightKg < lean) lean = weightKg;
  // The boy weighs 30 kg, above his height-based 27, so the comparison above would leave 27; his
  // age puts 30 back.
  if (p.age < 16) lean = weightKg;
  const float clearanceWeight = ClearanceWeight(lean, weightKg);
  float excretion = CreatinineExcretion(p.male, p.age, clearanceWeight);
  if (p.chronicFailure) excretion = ChronicFailureExcretion(excretion, p.recent);
  // Follows the chronic failure factor, so that factor does not scale the amount taken off. For
  // the rising patient, ((1 x 4) x 70) / 2 takes off 140 mg/day.
  if (p.rising) excretion = RisingCreatinineExcretion(excretion, p.recent, p.earlier, lean, p.days);
  const float heightPower = static_cast<float>(std::pow(2.54 * p.inches, 0.4226));
  const float weightPower = static_cast<float>(std::pow(static_cast<double>(weightKg), 0.51456));
  const float surface = static_cast<float>(heightPower * 0.0235 * weightPower);
  const float jelliffe =
      CappedClearance(NormalisedClearance(JelliffeClearance(excretion, p.recent), surface), 100);
  // Does not use the excretion, so neither flag changes it: creatinine 2.0 gives 36.02, half of
  // the first man's 72.04.
  const float cockroft = CappedClearance(
      NormalisedClearance(CockroftGaultClearance(clearanceWeight, p.age, p.recent, p.male), surface),
      100);
  return {PictureNumber("###.#", lean), PictureNumber("##.##", surface),
          PictureNumber("###.##", jelliffe), PictureNumber("###.##", cockroft)};
}

// The first man's height gives 73 kg lean, but he weighs 154 / 2.2 = 70, so 70.0 is shown. The
// boy's two clearances exceed the cap, hence 100.00.
TEST(CreatinineClearanceTest, RenalWorkedPatients) {
  const struct {
    Patient patient;
    Shown shown;
  } cases[] = {
      {{"man", true, 154, 70, 60, false, false, 1.0f, 0, 0}, {" 70.0", " 1.87", " 77.09", " 72.04"}},
      {{"man in chronic failure", true, 154, 70, 60, true, false, 3.0f, 0, 0},
       {" 70.0", " 1.87", " 24.00", " 24.01"}},
      {{"man, creatinine rising", true, 154, 70, 60, false, true, 2.0f, 1.0f, 2},
       {" 70.0", " 1.87", " 34.04", " 36.02"}},
      {{"woman", false, 110, 64, 45, false, false, 0.8f, 0, 0}, {" 50.0", " 1.51", " 86.51", " 83.01"}},
      {{"heavy woman", false, 330, 62, 50, false, false, 1.2f, 0, 0},
       {" 50.1", " 2.63", " 44.21", " 42.32"}},
      {{"boy", true, 66, 50, 10, false, false, 0.5f, 0, 0}, {" 30.0", "", "100.00", "100.00"}},
  };
  for (const auto& c : cases) {
    const Shown shown = RenalClearances(c.patient);
    EXPECT_EQ(shown.leanBodyWeight, c.shown.leanBodyWeight) << c.patient.who;
    if (!c.shown.bodySurfaceArea.empty()) {  // not given for the boy
      EXPECT_EQ(shown.bodySurfaceArea, c.shown.bodySurfaceArea) << c.patient.who;
    }
    EXPECT_EQ(shown.jelliffe, c.shown.jelliffe) << c.patient.who;
    EXPECT_EQ(shown.cockroft, c.shown.cockroft) << c.patient.who;
  }
}

TEST(CreatinineClearanceTest, ClearanceWeightTakesAFifthOfTheExcessAboveNineTenthsOverLean) {
  EXPECT_FLOAT_EQ(ClearanceWeight(50.1f, 150), 70.08f);  // 50.1 + 0.2 x 99.9
  EXPECT_EQ(ClearanceWeight(50, 95), 50);                // exactly 1.9 times: not above it
  EXPECT_EQ(ClearanceWeight(70, 70), 70);
  EXPECT_FLOAT_EQ(ClearanceWeight<float>(50.1f, 150), 70.08f);
}

// The limit is the caller's, so 120 is tried as well as 100. A surface of 3.46 is twice 1.73 and
// halves the clearance.
TEST(CreatinineClearanceTest, CapKeepsTheLimitItselfAndNormalisingUsesTheSurface) {
  EXPECT_EQ(CappedClearance(100.01f, 100), 100);
  EXPECT_EQ(CappedClearance(100, 100), 100);
  EXPECT_EQ(CappedClearance(99.99f, 100), 99.99f);
  EXPECT_EQ(CappedClearance(130, 120), 120);
  EXPECT_FLOAT_EQ(NormalisedClearance(100, 1.73f), 100);
  EXPECT_FLOAT_EQ(NormalisedClearance(50, 3.46f), 25);
}

// The Cockroft and Gault clearance of the vancomycin worked patients, evaluated in float as that
// program does, in hundredths.
TEST(CreatinineClearanceTest, CockroftGaultInSinglePrecisionForTheLevelPrograms) {
  EXPECT_FLOAT_EQ(RoundHundredths(CockroftGaultClearance<float>(70, 40, 1.0f, true)), 97.22f);
  // 70 / (2 x 72) x 54.7 is 26.59, and 0.88 of it is 23.40.
  EXPECT_FLOAT_EQ(RoundHundredths(CockroftGaultClearance<float>(54.7f, 70, 2.0f, false)), 23.40f);
  // The creatinine floor of 1.0 against the typed 0.8: the factor 1.25 before any cap.
  EXPECT_FLOAT_EQ(CockroftGaultClearance<float>(70, 40, 0.8f, true) /
                      CockroftGaultClearance<float>(70, 40, 1.0f, true),
                  1.25f);
}

}  // namespace
}  // namespace dosing
