// The reference distributions of the evidence tests: Student's t and the standard normal (tail
// probabilities and quantiles), Fisher's exact test of a 2x2 table and Wilson's score interval.
#pragma once

#include <cstdint>

namespace kovra::engine::analysis {

// P(|T| >= |t|) for Student's t with `df` > 0 degrees of freedom (two-sided p-value).
double student_t_two_sided_p(double t, double df);
// The t with P(T <= t) = q for q in (0, 1).
double student_t_quantile(double q, double df);
// P(|Z| >= |z|) for the standard normal.
double normal_two_sided_p(double z);
// The z with P(Z <= z) = q for q in (0, 1).
double normal_quantile(double q);

// Two-sided p-value of Fisher's exact test of [[a, b], [c, d]]: the probability, under fixed
// margins, of every table no more likely than the one seen. 1 for an empty table.
double fisher_exact_two_sided(std::int64_t a, std::int64_t b, std::int64_t c, std::int64_t d);

// Wilson's score interval of `successes` out of `trials` (> 0) with the normal quantile z.
struct Interval {
  double lower = 0.0, upper = 0.0;
};
Interval wilson_interval(std::int64_t successes, std::int64_t trials, double z);

}  // namespace kovra::engine::analysis
