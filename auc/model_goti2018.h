/*
 * Holds one population model as compile-time data: a single constant with no logic, read through
 * the formulas written above PopulationModel.
 */
#pragma once
// Goti 2018: routine monitoring of 1,812 adult inpatients, 18.5% of them on intermittent
// haemodialysis.

#include "auc/population_model.h"

namespace auc {

// At the ceiling of 150 mL/min the clearance term is (150 / 120)^0.8 = 1.195, so typical CL stops
// at about 5.38 L/h. Dialysis multiplies V1 by 0.5: 29.2 L at 70 kg.
inline constexpr PopulationModel kGoti2018 = {
    .name = "GOTI 2018",
    .reference =
        "Goti V, Chaturvedula A, Fossler MJ, Mok S, Jacob JT. Hospitalized patients with and without "
        "hemodialysis have markedly different vancomycin pharmacokinetics: a population "
        "pharmacokinetic model-based analysis. Ther Drug Monit. 2018;40(2):212-221.",
    .clearance = 4.5,
    .clearanceCrcl = 120,
    .clearanceCrclExponent = 0.8,
    .clearanceDialysis = 0.7,
    .central = 58.4,
    .centralWeight = 70,
    .centralWeightExponent = 1,
    .centralDialysis = 0.5,
    .peripheral = 38.4,
    .intercompartmental = 6.5,
    .variance = {0.147, 0.510, 0.282},
    .additiveSd = 3.4,
    .proportionalSd = 0.227,
    .crclWomanFactor = 0.85,
    .crclCeiling = 150,
};

}  // namespace auc
