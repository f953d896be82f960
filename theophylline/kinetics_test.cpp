#include "theophylline/kinetics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/terminal/numbers.h"

namespace theophylline {
namespace {

using dosing::PictureNumber;

Patient Of(float male, float pounds, float inches, float age,
           Calculation calculation = Calculation::kInfusionAdjustment) {
  Patient p;
  p.calculation = calculation;
  p.male = male != 0;
  p.weightPounds = pounds;
  p.heightInches = inches;
  p.ageYears = age;
  return p;
}

PatientValues Values(const Patient& p) { return AssessPatient(p).values; }

TEST(TheophyllineLeanBodyWeightTest, Cases) {
  struct Case {
    float male, pounds, inches, age, weightKg, lean;
  } const cases[] = {
      {1, 176, 70, 40, 80, 73},      // 50 + 2.3 kg an inch over five feet
      {0, 88, 60, 40, 40, 40},       // formula 45.5 kg, above the actual weight
      {1, 200, 72, 40, 90.90909f, 77.6f},
      {1, 200, 58, 40, 90.90909f, 45.4f},  // shorter than five feet lowers it
      {1, 200, 72, 15, 90.90909f, 90.90909f},  // under 16: the actual weight, even above the formula
      {1, 200, 72, 16, 90.90909f, 77.6f},
  };
  for (const auto& k : cases) {
    const auto c = Values(Of(k.male, k.pounds, k.inches, k.age));
    EXPECT_NEAR(c.weightKg, k.weightKg, 1e-4) << k.pounds;
    EXPECT_NEAR(c.leanBodyWeight, k.lean, 1e-4) << k.inches << " " << k.age;
  }
  EXPECT_NEAR(Values(Of(1, 200, 72, 40)).heightExcess, 27.6f, 1e-5);
}

// At half-inch heights the lean body weight ends in a half tenth: (height - 60) x 2.3 and the base
// added to it, each stored as float, land just above it, so the tenths picture rounds up.
TEST(TheophyllineLeanBodyWeightTest, HalfInchHeightsRoundUpInTheTenthsPicture) {
  struct Case {
    float male, inches;
    const char* shown;
  } const cases[] = {
      {0, 60.5f, " 46.7"}, {1, 60.5f, " 51.2"}, {0, 64.5f, " 55.9"}, {0, 65.5f, " 58.2"},
      {1, 64.5f, " 60.4"}, {1, 65.5f, " 62.7"}, {0, 59.5f, " 44.4"}, {1, 59.5f, " 48.9"},
  };
  for (const auto& k : cases) {
    const PatientValues v = Values(Of(k.male, 300, k.inches, 40, Calculation::kInitialDose));
    const float excess = static_cast<float>((k.inches - 60.0) * 2.3);
    EXPECT_EQ(v.heightExcess, excess) << k.inches;
    EXPECT_EQ(v.leanBodyWeight, static_cast<float>((k.male != 0 ? 50.0 : 45.5) + excess))
        << k.male << " " << k.inches;
    EXPECT_EQ(PictureNumber("###.#", v.leanBodyWeight), k.shown) << k.male << " " << k.inches;
  }
}

TEST(TheophyllineInitialDoseTest, WorkedExamples) {
  Patient p = Of(1, 200, 72, 40, Calculation::kInitialDose);
  auto assessed = AssessPatient(p);
  EXPECT_EQ(assessed.refusal, "");
  InitialDoseValues c = assessed.values.initialDose;
  EXPECT_FLOAT_EQ(c.loadingDosePerKg, 6);
  EXPECT_NEAR(c.loadingDose, 465.6f, 1e-3);
  EXPECT_EQ(PictureNumber("####", c.loadingDose), " 466");
  EXPECT_FLOAT_EQ(c.maintenanceRatePerKg, 0.5f);
  EXPECT_NEAR(c.maintenanceRate, 38.8f, 1e-4);
  EXPECT_EQ(PictureNumber("###", c.maintenanceRate), " 39");
  EXPECT_NEAR(c.clearance, 3.0652f, 1e-4);
  EXPECT_NEAR(c.volumeOfDistribution, 34.92f, 1e-4);
  EXPECT_NEAR(c.halfLife, 7.895f, 1e-3);
  EXPECT_NEAR(c.timeToSteadyState, 31.58f, 1e-2);
  EXPECT_EQ(PictureNumber("###.#", c.timeToSteadyState), " 31.6");

  p.smoker = true;
  c = Values(p).initialDose;
  EXPECT_FLOAT_EQ(c.maintenanceRatePerKg, 0.8f);
  EXPECT_NEAR(c.maintenanceRate, 62.08f, 1e-4);
  EXPECT_NEAR(c.clearance, 4.9043f, 1e-4);
  EXPECT_NEAR(c.halfLife, 4.934f, 1e-3);
  EXPECT_NEAR(c.timeToSteadyState, 19.74f, 1e-2);
}

TEST(TheophyllineInitialDoseTest, LoadingAndMaintenanceFactors) {
  EXPECT_FLOAT_EQ(LoadingFactor(false, 40), 6);
  EXPECT_FLOAT_EQ(LoadingFactor(true, 40), 3);
  EXPECT_FLOAT_EQ(LoadingFactor(false, 81), 3);
  EXPECT_FLOAT_EQ(LoadingFactor(false, 80), 6);
  struct Case {
    bool smoker, heartOrLiver;
    float age, factor;
  } const cases[] = {
      {false, false, 40, 0.5f}, {true, false, 40, 0.8f},  {true, false, 85, 0.3f},
      {false, false, 85, 0.3f}, {true, true, 85, 0.2f},   {false, true, 40, 0.2f},
      {false, true, 12, 0.8f},  {false, false, 16, 0.8f}, {true, true, 8, 1.0f},
      {false, false, 17, 0.5f},
  };
  for (const auto& k : cases) {
    EXPECT_FLOAT_EQ(MaintenanceFactor(k.smoker, k.heartOrLiver, k.age), k.factor)
        << k.smoker << k.heartOrLiver << " " << k.age;
  }
  // The half-life follows the factor alone.
  const InitialDoseValues c = Values(Of(0, 132, 64, 40, Calculation::kInitialDose)).initialDose;
  EXPECT_NEAR(c.halfLife, 0.693 * 0.45 * 10 / (0.79 * 0.5), 1e-4);
}

// The calculation by its menu number, the method by its (1 Chiou, 2 linear), the rate or daily
// dose and the levels, for a patient of 70 kg lean weight.
dosing::Outcome<LevelValues> Assessed(float calculation, float method, float dose, float first,
                                      float second, float hours, float level) {
  const Calculation calculations[] = {Calculation::kInitialDose, Calculation::kInfusionAdjustment,
                                      Calculation::kOralConversion, Calculation::kOralAdjustment};
  const Levels levels = {method == 2 ? Method::kLinear : Method::kChiou, dose, first, second,
                         hours, level};
  return AssessLevels(calculations[static_cast<int>(calculation) - 1], 70, levels);
}

TEST(TheophyllineLevelsTest, WorkedExamples) {
  struct Case {
    float calculation, method, dose, first, second, hours, level;
    float volume, clearance, rate, halfLife;
    const char* rateShown;
    const char* halfLifeShown;
  } const cases[] = {
      {2, 1, 40, 8, 10, 6, 0, 35, 3.1481f, 0.08995f, 7.705f, "0.090", " 7.7"},
      {3, 1, 40, 8, 10, 6, 0, 35, 2.1704f, 0.06201f, 11.1755f, "0.062", "11.2"},
      {2, 2, 40, 0, 0, 0, 8, 31.5f, 5.0f, 0.1587f, 4.366f, "0.159", " 4.4"},
      {3, 2, 40, 0, 0, 0, 8, 31.5f, 3.95f, 0.1254f, 5.526f, "0.125", " 5.5"},
      {4, 0, 600, 0, 0, 0, 10, 31.5f, 2.5f, 0.0794f, 8.732f, "0.079", " 8.7"},
      // A fraction at the method menu is Chiou.
      {2, 1.5f, 40, 8, 10, 6, 0, 35, 3.1481f, 0.08995f, 7.705f, "0.090", " 7.7"},
      // Falling levels add to the clearance; equal levels give R / C.
      {2, 1, 40, 10, 8, 6, 0, 35, 5.7407f, 0.16402f, 4.225f, "0.164", " 4.2"},
      {2, 1, 40, 8, 8, 6, 0, 35, 5.0f, 0.142857f, 4.851f, "0.143", " 4.9"},
  };
  for (const auto& k : cases) {
    const auto assessed = Assessed(k.calculation, k.method, k.dose, k.first, k.second, k.hours, k.level);
    ASSERT_EQ(assessed.refusal, "") << k.calculation << " " << k.method;
    const LevelValues& c = assessed.values;
    EXPECT_FLOAT_EQ(c.volumeOfDistribution, k.volume);
    EXPECT_NEAR(c.clearance, k.clearance, 1e-4) << k.calculation << " " << k.method;
    EXPECT_NEAR(c.eliminationRate, k.rate, 1e-4) << k.calculation << " " << k.method;
    EXPECT_NEAR(c.halfLife, k.halfLife, 2e-3) << k.calculation << " " << k.method;
    EXPECT_EQ(PictureNumber("#.###", c.eliminationRate), k.rateShown);
    EXPECT_EQ(PictureNumber("##.#", c.halfLife), k.halfLifeShown);
  }
}

TEST(TheophyllineLevelsTest, SaltFactorOnlyOnTheRateTerm) {
  EXPECT_FLOAT_EQ(SaltFactor(Calculation::kInfusionAdjustment, Method::kChiou), 1);
  EXPECT_FLOAT_EQ(SaltFactor(Calculation::kInfusionAdjustment, Method::kLinear), 1);
  EXPECT_FLOAT_EQ(SaltFactor(Calculation::kOralConversion, Method::kChiou), 0.78f);
  EXPECT_FLOAT_EQ(SaltFactor(Calculation::kOralConversion, Method::kLinear), 0.79f);
  EXPECT_FLOAT_EQ(SaltFactor(Calculation::kOralAdjustment, Method::kChiou), 1);
  // 0.78 x 80/18 - 1.2963: the volume term is not converted.
  EXPECT_NEAR(ChiouClearance(40, 8, 10, 6, 35, 0.78f), 0.78 * 80 / 18 - 140.0 / 108, 1e-5);
}

TEST(TheophyllineTablesTest, InfusionRatesAndTheoDurDoses) {
  // Chiou and linear in calculation 2: the rate for 10 to 19 mcg/mL.
  EXPECT_EQ(PictureNumber("###", InfusionRateFor(3.1481f, 10)), " 31");
  EXPECT_EQ(PictureNumber("###", InfusionRateFor(3.1481f, 19)), " 60");
  for (int target = 10; target <= 19; ++target) {
    EXPECT_FLOAT_EQ(InfusionRateFor(5.0f, target), 5.0f * target);
  }
  struct Case {
    float clearance, target, interval;
    const char* shown;
  } const cases[] = {
      {3.95f, 10, 8, " 316"}, {3.95f, 10, 12, " 474"}, {3.95f, 15, 8, " 474"},
      {3.95f, 15, 12, " 711"}, {3.95f, 19, 8, " 600"}, {3.95f, 19, 12, " 901"},
      {2.5f, 10, 8, " 200"},   {2.5f, 10, 12, " 300"}, {2.5f, 15, 8, " 300"},
      {2.5f, 15, 12, " 450"},  {2.5f, 19, 8, " 380"},  {2.5f, 19, 12, " 570"},
      {50, 19, 12, "%11400"},  // ten thousand or more overflows the four places
  };
  for (const auto& k : cases) {
    EXPECT_EQ(PictureNumber("####", TheoDurDoseFor(k.target, k.clearance, k.interval)), k.shown)
        << k.clearance << " " << k.target << " " << k.interval;
  }
  // At the measured level the 8-hour dose is a third of the daily dose, the 12-hour one a half.
  EXPECT_FLOAT_EQ(TheoDurDoseFor(10, OralClearance(600, 10), 8), 200);
  EXPECT_FLOAT_EQ(TheoDurDoseFor(10, OralClearance(600, 10), 12), 300);
}

TEST(TheophyllineTablesTest, IncreaseWarning) {
  const float current = 40.0f / 70;
  EXPECT_TRUE(ExceedsRecommendedIncrease(62.0f / 70 - current));
  EXPECT_FALSE(ExceedsRecommendedIncrease(60.0f / 70 - current));
  EXPECT_FALSE(ExceedsRecommendedIncrease(20.0f / 70 - current));
  // The recommended rate carries the warning the screen and the report give.
  EXPECT_TRUE(RecommendRate(62, 70, current).exceedsIncrease);
  EXPECT_FALSE(RecommendRate(60, 70, current).exceedsIncrease);
  EXPECT_FLOAT_EQ(RecommendRate(62, 70, current).ratePerKg, 62.0f / 70);
}

// The tables as rows: a target level for each of 10 to 19, the Theo-Dur ones every 8 and every 12
// hours; the printed rates from V and k can differ from the screen's in the last mg/h.
TEST(TheophyllineTablesTest, TableRows) {
  const InfusionRateTable shown = InfusionRates(3.1481f);
  EXPECT_FLOAT_EQ(shown.front().targetLevel, 10);
  EXPECT_FLOAT_EQ(shown.back().targetLevel, 19);
  EXPECT_EQ(PictureNumber("###", shown.back().rate), " 60");
  const InfusionRateTable printed = PrintedInfusionRates(35, 3.1481f / 35);
  for (size_t i = 0; i < printed.size(); ++i) {
    EXPECT_FLOAT_EQ(printed[i].targetLevel, shown[i].targetLevel);
    EXPECT_NEAR(printed[i].rate, shown[i].rate, 1e-3f);
  }
  const TheoDurDoseTable doses = TheoDurDoses(3.95f);
  EXPECT_FLOAT_EQ(doses[0].targetLevel, 10);
  EXPECT_FLOAT_EQ(doses[0].intervalHours, 8);
  EXPECT_EQ(PictureNumber("####", doses[0].dose), " 316");
  EXPECT_FLOAT_EQ(doses[11].targetLevel, 15);
  EXPECT_FLOAT_EQ(doses[11].intervalHours, 12);
  EXPECT_EQ(PictureNumber("####", doses[11].dose), " 711");
  EXPECT_FLOAT_EQ(doses[19].targetLevel, 19);
  EXPECT_EQ(PictureNumber("####", doses[19].dose), " 901");
}

TEST(TheophyllineProblemsTest, PatientsThatCannotBeDosed) {
  const float huge = std::numeric_limits<float>::max();
  struct Case {
    float calculation, male, pounds, inches, age;
    const char* problem;
  } const cases[] = {
      {1, 1, 200, 72, 40, ""},
      {2, 1, 200, 0, 40, "HEIGHT AND WEIGHT GIVE A LEAN BODY WEIGHT AT OR BELOW ZERO"},
      {1, 0, 200, 40, 40, "HEIGHT AND WEIGHT GIVE A LEAN BODY WEIGHT AT OR BELOW ZERO"},
      {1, 1, 200, 0, 15, ""},  // a child is dosed on the actual weight
      {4, 1, 1e-45f, 72, 40, "HEIGHT AND WEIGHT GIVE A LEAN BODY WEIGHT AT OR BELOW ZERO"},
      {1, 1, huge, 72, 10, kOutOfRange},  // six times the weight is no float
      {2, 1, huge, 72, 10, ""},           // the levels decide there
      {1, 1, 1e-44f, 72, 10, kOutOfRange},  // a clearance too small to be a float
      {4, 1, 1e-44f, 72, 10, kOutOfRange},  // and no volume for the levels either
      {2, 1, 5e-39f, 72, 10, kOutOfRange},  // 1 mg/h would be no number per kg
  };
  for (const auto& k : cases) {
    const Calculation calculation = k.calculation == 1   ? Calculation::kInitialDose
                                    : k.calculation == 2 ? Calculation::kInfusionAdjustment
                                                         : Calculation::kOralAdjustment;
    EXPECT_EQ(AssessPatient(Of(k.male, k.pounds, k.inches, k.age, calculation)).refusal, k.problem) << k.pounds << " " << k.inches << " " << k.age;
  }
}

TEST(TheophyllineProblemsTest, LevelsThatGiveNoClearance) {
  const float huge = std::numeric_limits<float>::max();
  struct Case {
    float calculation, method, dose, first, second, hours, level;
    const char* problem;
  } const cases[] = {
      {2, 1, 40, 0, 0, 6, 0, "FIRST AND SECOND LEVELS MUST NOT BOTH BE ZERO"},
      {3, 1, 40, 0, 0, 6, 0, "FIRST AND SECOND LEVELS MUST NOT BOTH BE ZERO"},
      {2, 1, 0, 0, 10, 6, 0, "RATE AND LEVELS GIVE A CLEARANCE AT OR BELOW ZERO"},
      {2, 1, 40, 2, 20, 1, 0, "RATE AND LEVELS GIVE A CLEARANCE AT OR BELOW ZERO"},
      {2, 1, 40, 10, 0, 6, 0, ""},  // an infusion stopped: falling levels still give a clearance
      {2, 2, 1e-44f, 0, 0, 0, 1e30f, "DOSE AND LEVEL GIVE A CLEARANCE AT OR BELOW ZERO"},
      {4, 0, 1e-44f, 0, 0, 0, 1e30f, "DOSE AND LEVEL GIVE A CLEARANCE AT OR BELOW ZERO"},
      {2, 2, huge, 0, 0, 0, 1, kOutOfRange},   // the table's 19 mcg/mL row is no float
      {4, 0, huge, 0, 0, 0, 0.5f, kOutOfRange},
      {2, 2, 40, 0, 0, 0, 1e-37f, kOutOfRange},  // a clearance beyond a float
  };
  for (const auto& k : cases) {
    EXPECT_EQ(Assessed(k.calculation, k.method, k.dose, k.first, k.second, k.hours, k.level).refusal,
              k.problem)
        << k.calculation << " " << k.method << " " << k.dose << " " << k.first << " " << k.level;
  }
}

}  // namespace
}  // namespace theophylline
