#pragma once
// The one record of an aminoglycoside consultation: every typed answer and every derived value for
// the whole run. Numbers are float; texts are as typed. Empty at start and at every restart. The
// fields both level-based programs share come from LevelConsultation.

#include <string>

#include "aminoglycoside/kinetics.h"
#include "levels/level_consultation.h"

namespace aminoglycoside {

struct AminoglycosideConsultation : levels::LevelConsultation {
  // Front end
  std::string renalFailureAnswer;
  std::string risingAnswer;
  float earlierCreatinine = 0;
  float daysBetween = 0;
  int hydrationChoice = 0;
  int drugChoice = 0;
  std::string drugName;
  std::string drugTitle;
  // The patient screen's answers as the formulas read them, once they are confirmed.
  Patient patient;

  // Population values
  float dosingWeight = 0;
  float distributionFactor = 0;
  float clearanceWeight = 0;
  float creatinineExcretion = 0;

  // Regimen
  float chosenDose = 0;
};

}  // namespace aminoglycoside
