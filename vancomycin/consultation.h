#pragma once
// The one record of a vancomycin consultation: every typed answer and every derived value for the
// whole run. Numbers are float; texts are as typed. Empty at start and at every restart. The fields
// both level-based programs share come from LevelConsultation; its creatinineClearance is the Matzke
// clearance, the one the report carries.

#include "levels/level_consultation.h"
#include "vancomycin/kinetics.h"

namespace vancomycin {

struct VancomycinConsultation : levels::LevelConsultation {
  // The patient screen's answers as the formulas read them, once they are confirmed.
  Patient patient;

  // Initial dose
  float creatinineFloor = 0;
  float petersonLakeClearance = 0;
  float maintenanceDose = 0;
  float matzkeMaintenanceDose = 0;
  float matzkeInterval = 0;
  float dosesPerDay = 0;
  float dailyDose = 0;
};

}  // namespace vancomycin
