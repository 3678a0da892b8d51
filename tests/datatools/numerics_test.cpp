// The outside data programs' numbers against answers known in closed form.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "helpers/cntr/contour_math.h"
#include "helpers/fft/fft_math.h"
#include "helpers/proc/proc_math.h"

namespace {

double quintic(double x) {
  return 3 - 2 * x + 0.5 * x * x - 0.04 * x * x * x + 0.002 * std::pow(x, 4) -
         1e-5 * std::pow(x, 5);
}

struct Curve {
  std::vector<double> x, y;
};
// Takes n evenly spaced points with both ends included, so n must be at least 2: with 1, the
// division by n - 1 gives NaN. f is a plain function pointer, so only lambdas that capture nothing
// fit.
Curve sampled(double from, double to, int n, double (*f)(double)) {
  Curve c;
  for (int i = 0; i < n; ++i) {
    double x = from + (to - from) * i / (n - 1);
    c.x.push_back(x);
    c.y.push_back(f(x));
  }
  return c;
}

TEST(Regression, FifthOrderPolynomialIsRecoveredToEightDigits) {
  Curve c = sampled(0, 20, 21, quintic);
  RegressionSpec spec{.type = REGRESSION_POLYNOMIAL, .order = 5};
  Regression fit = fit_regression(spec, c.x, c.y);
  ASSERT_EQ(fit.error, "");
  const double expected[] = {3, -2, 0.5, -0.04, 0.002, -1e-5};
  for (int k = 0; k < 6; ++k)
    EXPECT_NEAR(fit.coefficients[k], expected[k], 1e-8 * std::abs(expected[k])) << k;
  EXPECT_NEAR(fit.r_squared, 1, 1e-12);
}

TEST(Regression, FarFromZeroTheFittedValuesStayExact) {
  // x = 1000..1020: the powers reach 1e15, which the normal equations could not resolve.
  auto shifted = [](double x) { return quintic(x - 1000); };
  Curve c;
  for (int i = 0; i <= 20; ++i) c.x.push_back(1000 + i), c.y.push_back(shifted(1000 + i));
  RegressionSpec spec{.type = REGRESSION_POLYNOMIAL, .order = 5};
  Regression fit = fit_regression(spec, c.x, c.y);
  ASSERT_EQ(fit.error, "");
  // Steps of 0.25 also test between the data points. Values are compared rather than coefficients,
  // because in powers of x near 1000 the coefficients are huge and cancel; the constant one is
  // about 1.2e10. The added 1e-9 keeps the bound above zero where the curve nears zero.
  for (double x = 1000; x <= 1020; x += 0.25)
    EXPECT_NEAR(regression_value(spec, fit, x), shifted(x), 1e-8 * std::abs(shifted(x)) + 1e-9)
        << x;
}

TEST(Regression, EachKindFitsItsOwnCurve) {
  struct Case {
    RegressionSpec spec;
    double (*f)(double);
    std::vector<double> coefficients;
  };
  const Case cases[] = {
      {{.type = REGRESSION_LINEAR}, [](double x) { return 2 + 3 * x; }, {2, 3}},
      {{.type = REGRESSION_EXPONENTIAL},
       [](double x) { return 1.5 * std::pow(1.2, x); },
       {1.5, 1.2}},
      {{.type = REGRESSION_GEOMETRIC}, [](double x) { return 4 * std::pow(x, 0.7); }, {4, 0.7}},
      {{.type = REGRESSION_HYPERBOLIC, .order = 1},
       [](double x) { return 1 / (1 + 0.5 * x); },
       {1, 0.5}},
      {{.type = REGRESSION_FOURIER, .fundamental = 0.25, .harmonics = 1},
       [](double x) {
         // For a fundamental of 0.25 the angle is 2 pi * 0.25 * x = pi / 2 * x. The coefficients
         // stand in the order constant, sine, cosine.
         return 1 + 2 * std::sin(std::numbers::pi / 2 * x) - std::cos(std::numbers::pi / 2 * x);
       },
       {1, 2, -1}},
  };
  for (const Case& c : cases) {
    // Samples start at 1 rather than 0, so that ln x exists for the geometric curve.
    Curve data = sampled(1, 10, 30, c.f);
    Regression fit = fit_regression(c.spec, data.x, data.y);
    ASSERT_EQ(fit.error, "") << fit.formula;
    for (size_t k = 0; k < c.coefficients.size(); ++k)
      EXPECT_NEAR(fit.coefficients[k], c.coefficients[k], 1e-9) << fit.formula << " " << k;
  }
}

// Each refusal has its own cause: a y of -1 has no logarithm, a cubic has 4 coefficients but gets
// only 3 points, and with x equal to 2 throughout no slope is determined.
TEST(Regression, BadDataIsRefusedWithAMessage) {
  EXPECT_EQ(fit_regression({.type = REGRESSION_EXPONENTIAL}, {1, 2, 3}, {1, -1, 2}).error,
            "Cannot take log of zero or negative y");
  EXPECT_EQ(fit_regression({.type = REGRESSION_POLYNOMIAL, .order = 3}, {1, 2, 3}, {1, 2, 3}).error,
            "Not enough points for regression");
  EXPECT_EQ(fit_regression({.type = REGRESSION_LINEAR}, {2, 2, 2}, {1, 2, 3}).error,
            "Singular matrix in regression");
}

TEST(Spline, InterpolationPassesThroughTheKnotsAndIsExactForLines) {
  Curve c = sampled(0, 5, 6, [](double x) { return std::sin(x); });
  Samples at_knots = natural_spline(c.x, c.y, c.x);
  for (size_t i = 0; i < c.x.size(); ++i) EXPECT_NEAR(at_knots.y[i], c.y[i], 1e-12);
  // A straight line has no curvature, which meets the natural spline's condition of a zero second
  // derivative at both ends, so the spline must give it back between the knots too.
  Curve line = sampled(0, 5, 6, [](double x) { return 1 - 2 * x; });
  Samples between = natural_spline(line.x, line.y, even_points(0, 5, 101));
  for (size_t i = 0; i < between.x.size(); ++i)
    EXPECT_NEAR(between.y[i], 1 - 2 * between.x[i], 1e-12);
  EXPECT_EQ(natural_spline({0, 2, 1}, {0, 1, 2}, {0.5}).error,
            "X values must be increasing for interpolation");
}

TEST(Spline, SmoothingRunsFromThePointsToTheStraightLine) {
  Curve c = sampled(0, 10, 21, [](double x) { return x + std::sin(3 * x); });
  // Smoothing 0 returns the points unchanged, hence the comparison without a tolerance, and 1
  // gives the straight line. The value 0.999999 must lie close to that line, so that nothing jumps
  // at the end of the range.
  Samples exact = smoothing_spline(c.x, c.y, {}, 0);
  EXPECT_EQ(exact.y, c.y);
  Samples line = smoothing_spline(c.x, c.y, {}, 1);
  Samples nearly = smoothing_spline(c.x, c.y, {}, 0.999999);
  Samples some = smoothing_spline(c.x, c.y, {}, 0.5);
  double rough_line = 0, rough_some = 0;
  for (size_t i = 0; i < c.x.size(); ++i) {
    EXPECT_NEAR(nearly.y[i], line.y[i], 1e-3);
    rough_some += std::abs(some.y[i] - c.y[i]);
    rough_line += std::abs(line.y[i] - c.y[i]);
  }
  EXPECT_GT(rough_some, 0);
  EXPECT_LT(rough_some, rough_line);
  // Heavy weight on one point pulls the smooth curve to it.
  std::vector<double> w(21, 1.0);
  w[10] = 1e6;
  EXPECT_NEAR(smoothing_spline(c.x, c.y, w, 0.5).y[10], c.y[10], 1e-3);
  EXPECT_EQ(smoothing_spline({0, 1, 2}, {0, 1, 2}, {}, 0.5).error,
            "A minimum of 4 points must be specified");
}

TEST(Fft, ASinesPeakStandsInItsBin) {
  const int n = 64;
  std::vector<double> t, v;
  // The sine runs through exactly 5 cycles in 64 samples, so all of it falls in bin 5 and its
  // mirror 64 - 5 = 59, with -32 and +32 in the imaginary part and nothing in the other bins.
  for (int i = 0; i < n; ++i)
    t.push_back(i * 0.01), v.push_back(std::sin(2 * std::numbers::pi * 5 * i / n));
  Spectrum plain = discrete_fourier_transform(t, v, {}, false, false);
  ASSERT_EQ(plain.error, "");
  EXPECT_EQ(plain.axis[5], 5);
  EXPECT_NEAR(plain.imaginary[5], -n / 2.0, 1e-9);  // sin = (e^+ - e^-) / 2i
  EXPECT_NEAR(plain.imaginary[n - 5], n / 2.0, 1e-9);
  for (int k = 0; k < n; ++k)
    if (k != 5 && k != n - 5) {
      EXPECT_NEAR(std::hypot(plain.real[k], plain.imaginary[k]), 0, 1e-9) << k;
    }
  Spectrum scaled = discrete_fourier_transform(t, v, {}, false, true);
  // Autoscaling turns the bin number into a frequency, 5 / 0.64 = 7.8125, and multiplies the
  // values by the time step: -32 * 0.01 = -0.32.
  EXPECT_NEAR(scaled.axis[5], 5 / (n * 0.01), 1e-9);  // hertz
  EXPECT_NEAR(scaled.imaginary[5], -n / 2.0 * 0.01, 1e-12);
}

TEST(Fft, TheInverseUndoesTheForwardAtAnyLength) {
  for (bool autoscale : {false, true}) {
    const int n = 37;  // no power of two
    std::vector<double> t, v;
    for (int i = 0; i < n; ++i) t.push_back(0.5 * i), v.push_back(std::exp(-0.1 * i) + i % 3);
    Spectrum forward = discrete_fourier_transform(t, v, {}, false, autoscale);
    Spectrum back =
        discrete_fourier_transform(forward.axis, forward.real, forward.imaginary, true, autoscale);
    for (int i = 0; i < n; ++i) {
      EXPECT_NEAR(back.real[i], v[i], 1e-9);
      EXPECT_NEAR(back.imaginary[i], 0, 1e-9);
      // Autoscaling restores the times in steps of 0.5; without it the axis is just the index.
      EXPECT_NEAR(back.axis[i], autoscale ? t[i] : i, 1e-9);
    }
  }
  std::vector<double> many(4097, 1.0);
  EXPECT_EQ(discrete_fourier_transform(many, many, {}, false, false).error,
            "Too many points for FFT (maximum = 4096)");
}

Grid cone(int n, double half_width) {
  Grid g;
  for (int i = 0; i < n; ++i) g.x.push_back(-half_width + 2 * half_width * i / (n - 1));
  g.y = g.x;
  // The outer loop runs over x, so z[i][j] belongs to x[i] and y[j]. With n odd the middle
  // coordinate is 0 and the apex lies on the grid.
  for (double x : g.x) {
    std::vector<double> row;
    for (double y : g.y) row.push_back(std::hypot(x, y));
    g.z.push_back(row);
  }
  return g;
}

TEST(Contours, AConesContoursAreClosedCircles) {
  Grid g = cone(41, 10);
  // The levels are 3.2, 4.4, 5.6 and 6.8, all below the half width of 10, so no circle meets the
  // edge and each one closes. Interpolation along the cell sides is not exact for a cone, hence
  // the 2 percent allowed below.
  for (double level : contour_levels(2, 8, 4)) {
    std::vector<Polyline> lines = level_lines(g, g.z, level);
    ASSERT_EQ(lines.size(), 1u) << level;
    const Polyline& line = lines[0];
    EXPECT_GT(line.size(), 16u);
    EXPECT_DOUBLE_EQ(line.front().x, line.back().x);
    EXPECT_DOUBLE_EQ(line.front().y, line.back().y);
    for (const Point3& p : line) {
      EXPECT_NEAR(std::hypot(p.x, p.y), level, 0.02 * level) << level;
      EXPECT_DOUBLE_EQ(p.z, level);
    }
  }
  EXPECT_EQ(contour_levels(0, 10, 1), std::vector<double>{5});
  // N levels cut the range into N + 1 equal parts; its ends have no line.
  EXPECT_EQ(contour_levels(0, 10, 4), (std::vector<double>{2, 4, 6, 8}));
  EXPECT_TRUE(level_lines(g, g.z, 0).empty()) << "the apex";
  EXPECT_TRUE(level_lines(g, g.z, std::hypot(10, 10)).empty()) << "the corners";
}

TEST(Contours, CellsWithAMissingCornerAreLeftOut) {
  Grid g = cone(21, 10);
  // Index 10 of 21 is y = 0, so every cell touching that line loses a corner, and the circle is
  // cut at both places where it crosses.
  for (std::vector<double>& row : g.z) row[10] = NAN;  // the column through the apex
  std::vector<Polyline> lines = level_lines(g, g.z, 5);
  ASSERT_EQ(lines.size(), 2u);  // the circle, cut in two open halves
  for (const Polyline& line : lines)
    for (const Point3& p : line) EXPECT_NE(p.y, 0.0);
}

}  // namespace
