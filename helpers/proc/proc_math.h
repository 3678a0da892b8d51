// The numerical work of MVPROC.PGM: natural cubic-spline interpolation, cubic smoothing splines
// and the six least-squares regressions. Pure functions; the errors are the user's messages.
#pragma once

#include <string>
#include <vector>

struct Samples {
  std::vector<double> x;
  std::vector<double> y;
  std::string error;  // empty on success
};

// The natural cubic spline through (x, y), x strictly increasing, evaluated at `at`.
Samples natural_spline(const std::vector<double>& x, const std::vector<double>& y,
                       const std::vector<double>& at);

// `count` points spread evenly from `lower` to `upper` (one point: lower).
std::vector<double> even_points(double lower, double upper, int count);

// The cubic smoothing spline of (x, y) with weights w (empty: all 1), at the data's own x.
// Degree 0 passes through the points; degree 1 is the weighted least-squares straight line.
Samples smoothing_spline(const std::vector<double>& x, const std::vector<double>& y,
                         const std::vector<double>& w, double degree);

enum RegressionType : int {
  REGRESSION_EXPONENTIAL = 0,
  REGRESSION_FOURIER = 1,
  REGRESSION_GEOMETRIC = 2,
  REGRESSION_HYPERBOLIC = 3,
  REGRESSION_LINEAR = 4,
  REGRESSION_POLYNOMIAL = 5,
};

struct RegressionSpec {
  RegressionType type = REGRESSION_LINEAR;
  int order = 1;             // polynomial and hyperbolic
  double fundamental = 1.0;  // Fourier: w = 2 pi times this
  int harmonics = 1;         // Fourier
};

struct Regression {
  std::string formula;             // e.g. "y=a0+a1*x+a2*x^2"
  std::vector<std::string> names;  // coefficient names, in the formula's order
  std::vector<double> coefficients;
  double r_squared = 0;
  double standard_error = 0;
  std::string error;  // empty on success
  // For evaluating: the fit is held in a scaled variable so that it stays exact far from 0.
  std::vector<double> scaled;  // coefficients in t = (x - centre) / scale (or its log form)
  double centre = 0;
  double scale = 1;
};

// Least squares by a rank-revealing QR factorisation, never the normal equations.
Regression fit_regression(const RegressionSpec& spec, const std::vector<double>& x,
                          const std::vector<double>& y);
double regression_value(const RegressionSpec& spec, const Regression& fit, double x);
// The leading comments of a regression's output: formula, coefficients, R squared, error.
std::vector<std::string> regression_comments(const Regression& fit);
