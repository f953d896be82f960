#include "aminoglycoside/kinetics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>

#include "core/terminal/numbers.h"
#include "levels/steady_state.h"

namespace aminoglycoside {
namespace {

// A patient on gentamicin, normal hydration, 30-minute infusion, creatinine steady.
Patient Of(bool male, float pounds, float inches, float age, float creatinine,
           Drug drug = Drug::kGentamicin) {
  Patient p;
  p.male = male;
  p.weightPounds = pounds;
  p.heightInches = inches;
  p.ageYears = age;
  p.creatinine.recent = creatinine;
  p.drug = drug;
  p.infusionHours = 0.5f;
  return p;
}

PopulationValues Values(const Patient& p) {
  const auto estimated = EstimatePopulation(p);
  EXPECT_EQ(estimated.refusal, "") << p.weightPounds << " lb";
  return estimated.values;
}

TEST(AminoglycosidePopulationTest, GentamicinWorkedExample) {
  const PopulationValues c = Values(Of(true, 154, 70, 40, 1.0f));
  EXPECT_FLOAT_EQ(c.body.leanBodyWeight, 70);  // 73 by height, capped at the actual weight
  EXPECT_FLOAT_EQ(c.dosingWeight, 70);
  EXPECT_FLOAT_EQ(c.distributionVolume, 17.5f);
  EXPECT_NEAR(c.creatinineExcretion, 1482.6f, 0.01f);
  EXPECT_FLOAT_EQ(c.body.bodySurfaceArea, 1.87f);
  EXPECT_FLOAT_EQ(c.creatinineClearance, 95.25f);
  EXPECT_FLOAT_EQ(c.eliminationRate, 0.27f);
  EXPECT_FLOAT_EQ(c.halfLife, 2.6f);
}

TEST(AminoglycosidePopulationTest, TobramycinWorkedExample) {
  const PopulationValues c = Values(Of(false, 132, 64, 70, 2.0f, Drug::kTobramycin));
  EXPECT_NEAR(c.weightKg, 60, 1e-4);
  EXPECT_NEAR(c.body.leanBodyWeight, 54.7f, 1e-4);
  EXPECT_NEAR(c.dosingWeight, 60, 1e-4);  // 54.7 x 1.3 = 71.11 is not below 60
  EXPECT_FLOAT_EQ(c.distributionVolume, 15);
  EXPECT_NEAR(c.creatinineExcretion, 713.83f, 0.01f);
  EXPECT_FLOAT_EQ(c.body.bodySurfaceArea, 1.66f);
  EXPECT_FLOAT_EQ(c.creatinineClearance, 25.83f);
  EXPECT_FLOAT_EQ(c.eliminationRate, 0.08f);
  EXPECT_FLOAT_EQ(c.halfLife, 8.7f);
  EXPECT_FLOAT_EQ(LoadingDose(DefaultTargets(Drug::kTobramycin).peak, c.distributionVolume), 120);
}

TEST(AminoglycosidePopulationTest, LeanAndDosingWeightRules) {
  // Under 16 the actual weight is used even when the height formula gives less.
  const PopulationValues young = Values(Of(true, 110, 72, 15, 1.0f));
  EXPECT_FLOAT_EQ(young.body.leanBodyWeight, young.weightKg);
  EXPECT_NEAR(Values(Of(true, 110, 50, 16, 1.0f)).body.leanBodyWeight, 27, 1e-4);  // 50 + 2.3 x (50 - 60)

  // Exactly 1.3 x lean keeps the actual weight; above it, lean + 0.4 x excess.
  EXPECT_FLOAT_EQ(DosingWeight(73, 73 * 1.3f), 73 * 1.3f);
  EXPECT_NEAR(DosingWeight(73, 120), 73 + 0.4f * 47, 1e-3);
  // The hydration sets the litres per kg of the dosing weight.
  Patient p = Of(true, 154, 70, 40, 1.0f);
  for (const auto& [hydration, volume] : {std::pair{Hydration::kDehydrated, 14.0f},
                                          std::pair{Hydration::kNormal, 17.5f},
                                          std::pair{Hydration::kEdematous, 21.0f}}) {
    p.hydration = hydration;
    EXPECT_FLOAT_EQ(Values(p).distributionVolume, volume);
  }
}

TEST(AminoglycosidePopulationTest, CreatinineCorrections) {
  Patient p = Of(true, 154, 70, 40, 5.0f);
  const float plain = Values(p).creatinineExcretion;
  p.creatinine.chronicRenalFailure = true;
  EXPECT_NEAR(Values(p).creatinineExcretion, plain * 0.8665f, 0.01f);

  Patient steady = Of(true, 154, 70, 40, 2.0f);
  Patient rising = steady;
  rising.creatinine.rising = true;
  rising.creatinine.earlier = 1.0f;
  rising.creatinine.daysBetween = 2;
  EXPECT_NEAR(Values(steady).creatinineExcretion - Values(rising).creatinineExcretion, 140, 0.01f);
  // The earlier creatinine is not read while the creatinine is steady.
  steady.creatinine.earlier = 1e30f;
  EXPECT_EQ(Values(steady).creatinineExcretion, Values(Of(true, 154, 70, 40, 2.0f)).creatinineExcretion);
}

TEST(AminoglycosidePopulationTest, ClearanceCapAndEliminationByDrug) {
  Patient young = Of(true, 154, 70, 20, 0.5f);
  EXPECT_FLOAT_EQ(Values(young).creatinineClearance, 100);
  EXPECT_FLOAT_EQ(Values(young).eliminationRate, 0.29f);  // 28.515 rounds to 29
  young.drug = Drug::kAmikacin;
  EXPECT_FLOAT_EQ(Values(young).eliminationRate, 0.33f);  // 32.6
  EXPECT_FLOAT_EQ(DefaultTargets(Drug::kAmikacin).peak, 25);
  EXPECT_FLOAT_EQ(DefaultTargets(Drug::kAmikacin).trough, 4);
  EXPECT_FLOAT_EQ(DefaultTargets(Drug::kTobramycin).peak, 8);
  EXPECT_FLOAT_EQ(DefaultTargets(Drug::kGentamicin).trough, 1.5f);
}

TEST(AminoglycosidePopulationTest, UnusablePatientsAreNamed) {
  struct Case {
    float pounds, inches, creatinine;
    const char* problem;
    float age = 40;
    bool chronicFailure = false;
    bool rising = false;
    float earlier = 0;
  };
  const Case cases[] = {
      // Older than the excretion formula allows: a clearance, and so a k and half-life, below zero.
      {154, 70, 1.0f, "AGE, HEIGHT AND WEIGHT GIVE A CREATININE CLEARANCE BELOW ZERO", 200},
      {154, 30, 1.0f, "HEIGHT GIVES A LEAN BODY WEIGHT AT OR BELOW ZERO"},
      {154, 30, 1.0f, "HEIGHT GIVES A LEAN BODY WEIGHT AT OR BELOW ZERO", 200},
      // In chronic failure a creatinine above 30.7 takes the excretion below zero.
      {154, 70, 40.0f, "SERUM CREATININE VALUES GIVE A CREATININE CLEARANCE BELOW ZERO", 40, true},
      // Both below zero: the correction, itself below zero, turns the excretion positive again.
      {154, 70, 40.0f, "AGE, HEIGHT AND WEIGHT GIVE A CREATININE CLEARANCE BELOW ZERO", 200, true},
      // A steep rise alone takes it below zero.
      {154, 70, 8.0f, "SERUM CREATININE VALUES GIVE A CREATININE CLEARANCE BELOW ZERO", 40, false,
       true, 1.0f},
      {154, 0, 1.0f, "HEIGHT AND WEIGHT MUST GIVE A BODY SURFACE AREA ABOVE ZERO"},
      {-154, 70, 1.0f, "HEIGHT AND WEIGHT MUST GIVE A BODY SURFACE AREA ABOVE ZERO"},
      {0.2f, 70, 1.0f, "WEIGHT GIVES A VOLUME OF DISTRIBUTION OF ZERO"},
      {154, 70, 60.0f, "CREATININE CLEARANCE TOO LOW: ELIMINATION RATE CONSTANT IS ZERO"},
      {3e38f, 70, 1.0f, "THESE VALUES ARE OUT OF RANGE FOR THE CALCULATION"},
  };
  for (const auto& k : cases) {
    Patient p = Of(true, k.pounds, k.inches, k.age, k.creatinine);
    p.creatinine = {k.creatinine, k.chronicFailure, k.rising, k.earlier, 1};
    EXPECT_EQ(EstimatePopulation(p).refusal, k.problem) << k.pounds << " lb " << k.inches << " in";
  }
}

TEST(AminoglycosidePopulationTest, AnInitialDoseNeedsTheStandardTargetsTable) {
  // Only the initial dose shows the dosing table with the standard targets at the confirmed
  // infusion time, so only it refuses an infusion time that gives none.
  Patient p = Of(true, 154, 70, 40, 1.0f);
  p.initialDose = true;
  EXPECT_EQ(EstimatePopulation(p).refusal, "");
  p.infusionHours = 0;
  EXPECT_EQ(EstimatePopulation(p).refusal, "INFUSION TIME MUST NOT BE ZERO");
  p.initialDose = false;
  EXPECT_EQ(EstimatePopulation(p).refusal, "");
}

// The gentamicin patient: k .27, V 17.5 L, infusion 0.5 h, targets 8 and 1.5.
TEST(AminoglycosideRegimenTest, DosingTableOfTheWorkedExample) {
  struct Row {
    float interval, dose, peak, trough;
  };
  const Row rows[] = {{6, 120.04f, 8, 1.81f},
                      {8, 132.4f, 8, 1.06f},
                      {12, 143.8f, 8, 0.36f},
                      {16, 147.67f, 8, 0.12f},
                      {24, 149.43f, 8, 0.01f}};
  for (const auto& r : rows) {
    const float dose =
        dosing::RoundHundredths(levels::DoseForTargetPeak(8, 0.27f, 17.5f, 0.5f, r.interval));
    const float peak = levels::SteadyStatePeak(dose, 0.27f, 17.5f, 0.5f, r.interval);
    EXPECT_FLOAT_EQ(dose, r.dose) << r.interval;
    EXPECT_FLOAT_EQ(peak, r.peak) << r.interval;
    EXPECT_FLOAT_EQ(levels::SteadyStateTrough(peak, 0.27f, 0.5f, r.interval), r.trough)
        << r.interval;
  }
  EXPECT_FLOAT_EQ(levels::IdealInterval(8, 1.5f, 0.27f, 0.5f), 6.7f);
  const float peak = levels::SteadyStatePeak(130, 0.27f, 17.5f, 0.5f, 8);
  EXPECT_FLOAT_EQ(peak, 7.85f);
  EXPECT_FLOAT_EQ(levels::SteadyStateTrough(peak, 0.27f, 0.5f, 8), 1.04f);
  const float given = levels::SteadyStatePeak(120, 0.27f, 17.5f, 0.5f, 8);
  EXPECT_FLOAT_EQ(given, 7.25f);
  EXPECT_FLOAT_EQ(levels::SteadyStateTrough(given, 0.27f, 0.5f, 8), 0.96f);
  EXPECT_FLOAT_EQ(levels::SteadyStatePeak(0, 0.27f, 17.5f, 0.5f, 8), 0);
}

TEST(AminoglycosideRegimenTest, LargeDosesRoundToHundredthsInFloat) {
  // Amikacin for a large patient: the dose passes 327.675 mg and is still rounded to hundredths.
  const float dose = levels::DoseForTargetPeak(25, 0.3f, 30, 0.5f, 12);
  const float rounded = dosing::RoundHundredths(dose);
  EXPECT_GT(rounded, 327.675f);
  EXPECT_NEAR(rounded, dose, 0.005f);
  EXPECT_FLOAT_EQ(rounded * 100, std::round(rounded * 100));
}

TEST(AminoglycosideLevelsTest, KineticsFromMeasuredLevels) {
  levels::MeasuredLevels m;
  m.infusionHours = 0.5f;
  m.sampleDose = 120;
  m.measuredPeak = 8;
  m.peakDelayHours = 0.5f;
  m.troughAfter = 1;
  m.peakTroughHours = 6;
  const auto r = levels::KineticsFromLevels(m);
  EXPECT_NEAR(r.eliminationRate, 0.34657f, 1e-5);
  EXPECT_FLOAT_EQ(r.halfLife, 2);  // 1.9996
  EXPECT_NEAR(r.truePeak, 9.5137f, 1e-4);
  EXPECT_FLOAT_EQ(r.trueTrough, 0);
  EXPECT_NEAR(r.distributionVolume, 11.58f, 0.005f);
  EXPECT_FLOAT_EQ(dosing::RoundTenths(r.distributionVolume), 11.6f);

  m.peakDelayHours = 0;
  EXPECT_FLOAT_EQ(levels::KineticsFromLevels(m).truePeak, 8);
  m.troughBefore = 1.2f;
  m.troughLeadHours = 0.5f;
  EXPECT_NEAR(levels::KineticsFromLevels(m).trueTrough, 1.01f, 0.005f);
}

TEST(AminoglycosideLevelsTest, LevelsThatGiveNoKineticsAreNamed) {
  levels::MeasuredLevels good;
  good.infusionHours = 0.5f;
  good.sampleDose = 120;
  good.measuredPeak = 8;
  good.troughAfter = 1;
  good.peakTroughHours = 6;
  EXPECT_EQ(levels::LevelsProblem(good), "");
  struct Case {
    float peak, troughAfter, hours, troughBefore;
    const char* problem;
  };
  const Case cases[] = {
      {8, 0, 6, 0, "TROUGH AFTER THE DOSE MUST BE GREATER THAN ZERO"},
      {8, -1, 6, 0, "TROUGH AFTER THE DOSE MUST BE GREATER THAN ZERO"},
      {8, 1, 0, 0, "TIME BETWEEN PEAK AND TROUGH SAMPLES MUST NOT BE ZERO"},
      {1, 1, 6, 0, "PEAK LEVEL MUST BE ABOVE THE TROUGH AFTER THE DOSE"},
      {0.5f, 1, 6, 0, "PEAK LEVEL MUST BE ABOVE THE TROUGH AFTER THE DOSE"},
      // A true peak equal to what is left of the trough before: the volume divides by zero.
      {8, 1, 6, 8 / std::exp(-std::log(8.0f) / 6 * 0.5f), "TRUE PEAK AND TRUE TROUGH GIVE NO VOLUME OF DISTRIBUTION"},
  };
  for (const auto& k : cases) {
    auto m = good;
    m.measuredPeak = k.peak;
    m.troughAfter = k.troughAfter;
    m.peakTroughHours = k.hours;
    m.troughBefore = k.troughBefore;
    EXPECT_EQ(levels::LevelsProblem(m), k.problem) << k.peak << "/" << k.troughAfter;
  }
}

}  // namespace
}  // namespace aminoglycoside
