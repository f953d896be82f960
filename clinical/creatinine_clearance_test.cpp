#include "clinical/creatinine_clearance.h"

#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "clinical/body_measures.h"
#include "core/terminal/numbers.h"

namespace clinical {
namespace {

// The worked patients' clearances, the whole chain from pounds and inches to the two clearances
// on 1.73 m2, are checked where that chain is, through renal::EstimateClearances
// (renal/kinetics_test.cpp); here each step on its own.

TEST(CreatinineClearanceTest, ClearanceWeightTakesAFifthOfTheExcessAboveNineTenthsOverLean) {
  EXPECT_FLOAT_EQ(static_cast<float>(ClearanceWeight<double>(50.1f, 150)), 70.08f);  // 50.1 + 0.2 x 99.9
  EXPECT_EQ(ClearanceWeight<double>(50, 95), 50);  // exactly 1.9 times: not above it
  EXPECT_EQ(ClearanceWeight<double>(70, 70), 70);
  EXPECT_FLOAT_EQ(ClearanceWeight<float>(50.1f, 150), 70.08f);
}

TEST(CreatinineClearanceTest, CapKeepsTheLimitItselfAndNormalisingUsesTheSurface) {
  EXPECT_EQ(CappedClearance(100.01f, 100), 100);
  EXPECT_EQ(CappedClearance(100, 100), 100);
  EXPECT_EQ(CappedClearance(99.99f, 100), 99.99f);
  EXPECT_EQ(CappedClearance(130, 120), 120);
  EXPECT_FLOAT_EQ(NormalisedClearance<float>(100, 1.73f), 100);
  EXPECT_FLOAT_EQ(NormalisedClearance<float>(50, 3.46f), 25);
}

// The Cockroft and Gault clearance of the vancomycin worked patients, evaluated in float as that
// program does, in hundredths.
TEST(CreatinineClearanceTest, CockroftGaultInSinglePrecisionForTheLevelPrograms) {
  EXPECT_FLOAT_EQ(dosing::RoundHundredths(CockroftGaultClearance<float>(70, 40, 1.0f)), 97.22f);
  EXPECT_FLOAT_EQ(
      dosing::RoundHundredths(WomansCockroftGault(CockroftGaultClearance<float>(54.7f, 70, 2.0f))),
      23.40f);
  // The creatinine floor of 1.0 against the typed 0.8: the factor 1.25 before any cap.
  EXPECT_FLOAT_EQ(CockroftGaultClearance<float>(70, 40, 0.8f) / CockroftGaultClearance<float>(70, 40, 1.0f),
                  1.25f);
  // At 140 years and above there is no clearance left.
  EXPECT_EQ(CockroftGaultClearance<float>(70, 140, 1.0f), 0);
  EXPECT_LT(CockroftGaultClearance<double>(70, 150, 1.0f), 0);
}

TEST(CreatinineClearanceTest, TheWomensFactorsOfTheOlderProgramsAndTheStandardOne) {
  // The obese woman of the AUC worked example: 87.4 kg, 45 years, 0.8 mg/dL.
  const double weight = IdealBodyWeight(false, 64) + 0.4 * (KgFromPoundsInDouble(300) - IdealBodyWeight(false, 64));
  const double man = CockroftGaultClearance<double>(weight, 45, 0.8);
  EXPECT_NEAR(WomansCockroftGaultStandard(man), 122.48, 0.005);
  EXPECT_NEAR(WomansCockroftGault(man), 126.80, 0.005);
  EXPECT_DOUBLE_EQ(IdealBodyWeight(true, 70), 73.0);
  EXPECT_DOUBLE_EQ(IdealBodyWeight(false, 58), 40.9);
  EXPECT_DOUBLE_EQ(KgFromPoundsInDouble(176), 80.0);
}

TEST(CreatinineClearanceTest, JelliffeCorrections) {
  // A man of 60 on 70 kg excretes (29.3 - 0.203 x 60) x 70 = 1198.4 mg a day.
  const double excretion = CreatinineExcretion<double>(true, 60, 70);
  EXPECT_NEAR(excretion, 1198.4, 1e-9);
  EXPECT_NEAR(CreatinineExcretion<double>(false, 45, 50), (25.3 - 0.175 * 45) * 50, 1e-9);
  // Chronic failure at a creatinine of 3 keeps 0.9339 of it; above about 30.7 none is left.
  EXPECT_NEAR(ChronicFailureExcretion<double>(excretion, 3), 0.9339 * 1198.4, 1e-9);
  EXPECT_LT(ChronicFailureExcretion<double>(excretion, 31), 0);
  // A rise of 1 mg/dL over 2 days on 70 kg of lean weight takes off 4 x 70 / 2 = 140 mg a day; a
  // falling creatinine adds to it.
  EXPECT_NEAR(RisingCreatinineExcretion<double>(excretion, 2, 1, 70, 2), excretion - 140, 1e-9);
  EXPECT_NEAR(RisingCreatinineExcretion<double>(excretion, 1, 2, 70, 2), excretion + 140, 1e-9);
  EXPECT_NEAR(JelliffeClearance<double>(1440, 1), 100, 1e-9);

  // The stages in order, each stored as float: chronic failure first, the rise off the reduced
  // excretion; the earlier creatinine and the days are not read while it is steady.
  const JelliffeExcretion both = CorrectedExcretion<double>(true, 60, 70, 70, {2, true, true, 1, 2});
  EXPECT_EQ(both.uncorrected, static_cast<float>(excretion));
  EXPECT_EQ(both.steady, static_cast<float>(ChronicFailureExcretion<double>(both.uncorrected, 2)));
  EXPECT_EQ(both.corrected, static_cast<float>(both.steady - 140.0));
  const JelliffeExcretion steady = CorrectedExcretion<float>(true, 60, 70, 70, {2, false, false, 1e30f, 0});
  EXPECT_EQ(steady.steady, steady.uncorrected);
  EXPECT_EQ(steady.corrected, steady.uncorrected);
}

// The two arithmetics of the body measures give the same figures to the hundredth for ordinary
// patients and differ only in the last bits, which is why each program keeps its own.
TEST(BodyMeasuresTest, BothArithmeticsOfTheWorkedPatients) {
  const struct {
    bool male;
    float inches, kg, age;
    float heightTerm, lean, surface;
  } cases[] = {
      {true, 70, 70, 40, 23, 70, 1.87f},        // 73 by height, capped at the actual weight
      {true, 70, 80, 40, 23, 73, 2.00f},
      {false, 64, 60, 70, 9.2f, 54.7f, 1.66f},
      {false, 72, 300, 16, 27.6f, 73.1f, 4.00f},  // sixteen: the height formula
      {true, 50, 40, 15, -23, 40, 1.21f},       // under 16: the actual weight, though the height gives less
      {false, 72, 30, 15, 27.6f, 30, 1.22f},    // and though it gives more
      {false, 40, 60, 40, -46, -0.5f, 1.36f},   // forty inches: no lean weight left
  };
  for (const auto& k : cases) {
    for (const BodyMeasures& b : {MeasureBody(k.male, k.inches, k.kg, k.age),
                                  MeasureBodyInDouble(k.male, k.inches, k.kg, k.age)}) {
      EXPECT_NEAR(b.heightTerm, k.heightTerm, 1e-4) << k.inches;
      EXPECT_NEAR(b.leanBodyWeight, k.lean, 1e-4) << k.inches << " in, " << k.age << " y";
      EXPECT_FLOAT_EQ(dosing::RoundHundredths(b.bodySurfaceArea), k.surface) << k.inches << " " << k.kg;
    }
  }
  // Nothing is rounded here.
  EXPECT_NE(MeasureBody(true, 70, 70, 40).bodySurfaceArea, 1.87f);
  EXPECT_EQ(MeasureBody(true, 0, 70, 40).bodySurfaceArea, 0);
  EXPECT_EQ(MeasureBodyInDouble(true, 70, 0, 40).bodySurfaceArea, 0);
}

TEST(BodyMeasuresTest, PoundsToKilograms) {
  EXPECT_FLOAT_EQ(KgFromPounds(154), 70);
  EXPECT_FLOAT_EQ(KgFromPoundsOver2_2(154), 70);
  // The two conversions are not the same function of a float.
  int differ = 0;
  for (float pounds = 100; pounds < 101; pounds += 0.01f) {
    differ += KgFromPounds(pounds) != KgFromPoundsOver2_2(pounds);
  }
  EXPECT_GT(differ, 0);
}

}  // namespace
}  // namespace clinical
