// Splines and regressions for MVPROC.PGM, on Eigen.
#include "helpers/proc/proc_math.h"

#include <Eigen/Dense>
#include <Eigen/Sparse>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

namespace {

// Computes interpolating splines, smoothing splines and least-squares fits from x and y columns.
// Interpolation solves once for the second derivatives at the knots and then evaluates each wanted
// point from its two neighbours; smoothing solves one sparse system and answers at the data's own
// x. Both refuse x that does not strictly increase, because they divide by the spacing.
// fit_regression must run before regression_value and regression_comments, which read what it
// stores in the Regression. Some types are fitted to ln y or 1/y, and regression_value undoes that
// change.
bool strictly_increasing(const std::vector<double>& x) {
  for (size_t i = 1; i < x.size(); ++i)
    if (!(x[i] > x[i - 1])) return false;
  return true;
}

// The spline's second derivatives at the knots, natural ends (zero there).
std::vector<double> natural_second_derivatives(const std::vector<double>& x,
                                               const std::vector<double>& y) {
  size_t n = x.size();
  std::vector<double> m(n, 0.0);
  // With two knots all second derivatives are zero, so the spline is the straight line between
  // them.
  if (n < 3) return m;
  // The tridiagonal system of the inner knots, solved by elimination from the top.
  std::vector<double> diagonal(n, 0.0), right(n, 0.0);
  // Row i says h0/6 m[i-1] + (h0+h1)/3 m[i] + h1/6 m[i+1] = change of slope at knot i. For x = 0,
  // 1, 2 and y = 0, 1, 0 the single row is 2/3 m[1] = -2, so m[1] = -3.
  for (size_t i = 1; i + 1 < n; ++i) {
    double h0 = x[i] - x[i - 1], h1 = x[i + 1] - x[i];
    diagonal[i] = (h0 + h1) / 3;
    right[i] = (y[i + 1] - y[i]) / h1 - (y[i] - y[i - 1]) / h0;
    // Row 1 has nothing to eliminate, as m[0] is zero. The diagonal outweighs its neighbours in
    // each row, so no pivoting is needed.
    if (i > 1) {
      double factor = (h0 / 6) / diagonal[i - 1];
      diagonal[i] -= factor * (h0 / 6);
      right[i] -= factor * right[i - 1];
    }
  }
  // Back substitution from the last inner knot. n is at least 3 here, so n - 2 does not wrap, and
  // the unsigned index ends the loop at 0.
  for (size_t i = n - 2; i >= 1; --i) {
    double h1 = x[i + 1] - x[i];
    double next = i + 2 < n ? m[i + 1] : 0.0;
    m[i] = (right[i] - (h1 / 6) * next) / diagonal[i];
  }
  return m;
}

// a and b are the linear weights of the two knots around the point; the cubic terms vanish at both
// knots, so the data is met there. With the knots 0, 1, 2, values 0, 1, 0 and m[1] = -3, the point
// 0.5 gives 0.5 + 1.125/6 = 0.6875.
double spline_at(const std::vector<double>& x, const std::vector<double>& y,
                 const std::vector<double>& m, double at) {
  size_t k = static_cast<size_t>(std::upper_bound(x.begin(), x.end(), at) - x.begin());
  // The clamp picks the first or last interval for a point at or beyond the ends, so k + 1 remains
  // a valid index. It needs at least two knots.
  k = std::clamp<size_t>(k, 1, x.size() - 1) - 1;
  double h = x[k + 1] - x[k];
  double a = (x[k + 1] - at) / h, b = (at - x[k]) / h;
  return a * y[k] + b * y[k + 1] +
         ((a * a * a - a) * m[k] + (b * b * b - b) * m[k + 1]) * h * h / 6;
}

}  // namespace

// Multiplying by i before dividing makes the last step the full span. From 0 to 10 with 5 points
// gives 0, 2.5, 5, 7.5, 10; a count of zero or less gives none, and limits in falling order run
// downwards.
std::vector<double> even_points(double lower, double upper, int count) {
  std::vector<double> points;
  points.reserve(static_cast<size_t>(std::max(count, 0)));
  for (int i = 0; i < count; ++i)
    points.push_back(count == 1 ? lower : lower + (upper - lower) * i / (count - 1));
  return points;
}

// The second derivatives depend on the data alone, so they are solved once and shared by all
// points.
Samples natural_spline(const std::vector<double>& x, const std::vector<double>& y,
                       const std::vector<double>& at) {
  Samples result;
  if (x.size() < 2) return {{}, {}, "At least 2 points are needed for interpolation"};
  if (!strictly_increasing(x)) return {{}, {}, "X values must be increasing for interpolation"};
  std::vector<double> m = natural_second_derivatives(x, y);
  for (double a : at) {
    result.x.push_back(a);
    result.y.push_back(spline_at(x, y, m, a));
  }
  return result;
}

// Degrees 0 and 1 are answered directly; those between go through the sparse system. w must be
// empty or as long as x.
Samples smoothing_spline(const std::vector<double>& x, const std::vector<double>& y,
                         const std::vector<double>& w, double degree) {
  const size_t n = x.size();
  if (n < 4) return {{}, {}, "A minimum of 4 points must be specified"};
  if (!strictly_increasing(x)) return {{}, {}, "X values must be increasing for smoothing"};
  if (!(degree >= 0 && degree <= 1)) return {{}, {}, "Degree of smoothing must be from 0 to 1"};
  std::vector<double> weight = w.empty() ? std::vector<double>(n, 1.0) : w;
  // Weights are divided by further down, so zero is refused along with negative, infinite and NaN
  // values.
  for (double v : weight)
    if (!(v > 0) || !std::isfinite(v)) return {{}, {}, "Weights must be positive"};
  if (degree == 0) return {x, y, ""};
  // Handled apart because degree / (1 - degree) below would divide by zero. sxx is positive, since
  // the x differ and the weights are positive.
  if (degree == 1) {
    // The limit of infinite stiffness: the weighted least-squares line.
    double sw = 0, sx = 0, sy = 0;
    for (size_t i = 0; i < n; ++i) sw += weight[i], sx += weight[i] * x[i], sy += weight[i] * y[i];
    double mx = sx / sw, my = sy / sw, sxx = 0, sxy = 0;
    for (size_t i = 0; i < n; ++i) {
      sxx += weight[i] * (x[i] - mx) * (x[i] - mx);
      sxy += weight[i] * (x[i] - mx) * (y[i] - my);
    }
    Samples line{x, {}, ""};
    for (double xi : x) line.y.push_back(my + sxy / sxx * (xi - mx));
    return line;
  }
  // Reinsch's form: (R + lambda Q' W^-1 Q) g = Q' y, f = y - lambda W^-1 Q g. The stiffness is
  // made free of the units of x: curvature energy scales with range^3 / points.
  const double range = x[n - 1] - x[0];
  // Degree 0.5 over an x range of 10 with 5 points gives 1 * 1000 / 5 = 200. The factor degree /
  // (1 - degree) runs from 0 towards infinity.
  const double lambda = degree / (1 - degree) * range * range * range / static_cast<double>(n);
  const int inner = static_cast<int>(n) - 2;
  Eigen::SparseMatrix<double> q(static_cast<int>(n), inner), r(inner, inner);
  std::vector<Eigen::Triplet<double>> qt, rt;
  // Column k of q takes the change of slope at inner knot k + 1; with unit spacing its entries are
  // 1, -2, 1. r is the same tridiagonal matrix that natural_second_derivatives solves, stored with
  // both symmetric halves.
  for (int k = 0; k < inner; ++k) {
    size_t i = static_cast<size_t>(k) + 1;
    double h0 = x[i] - x[i - 1], h1 = x[i + 1] - x[i];
    qt.emplace_back(k, k, 1 / h0);
    qt.emplace_back(k + 1, k, -1 / h0 - 1 / h1);
    qt.emplace_back(k + 2, k, 1 / h1);
    rt.emplace_back(k, k, (h0 + h1) / 3);
    if (k + 1 < inner) {
      rt.emplace_back(k, k + 1, h1 / 6);
      rt.emplace_back(k + 1, k, h1 / 6);
    }
  }
  q.setFromTriplets(qt.begin(), qt.end());
  r.setFromTriplets(rt.begin(), rt.end());
  Eigen::VectorXd inverse_weight(n), values(n);
  for (size_t i = 0; i < n; ++i)
    inverse_weight[static_cast<int>(i)] = 1 / weight[i], values[static_cast<int>(i)] = y[i];
  // The transpose is copied into a column-major matrix so that the storage orders agree in the
  // product and the sum. With positive weights the system is symmetric and positive definite,
  // which suits the LDLT solver.
  Eigen::SparseMatrix<double> system =
      r + lambda * (Eigen::SparseMatrix<double>(q.transpose()) * inverse_weight.asDiagonal() * q);
  Eigen::SimplicialLDLT<Eigen::SparseMatrix<double>> solver(system);
  if (solver.info() != Eigen::Success) return {{}, {}, "Smoothing equations are singular"};
  // g holds the second derivatives of the smoothed curve at the inner knots. The shift from y to f
  // is divided by the weight, so heavily weighted points are pulled less.
  Eigen::VectorXd g = solver.solve(Eigen::VectorXd(q.transpose() * values));
  Eigen::VectorXd f = values - lambda * inverse_weight.asDiagonal() * (q * g);
  Samples smooth{x, {}, ""};
  for (size_t i = 0; i < n; ++i) smooth.y.push_back(f[static_cast<int>(i)]);
  return smooth;
}

namespace {

// Must agree with the names made by name_coefficients and the terms of basis. Three harmonics need
// 7, order 2 needs 3, and the two-parameter types need 2.
int coefficient_count(const RegressionSpec& spec) {
  switch (spec.type) {
    case REGRESSION_FOURIER:
      return 1 + 2 * spec.harmonics;
    case REGRESSION_HYPERBOLIC:
    case REGRESSION_POLYNOMIAL:
      return spec.order + 1;
    default:
      return 2;
  }
}

// The fitted variable and the basis, both in the scaled argument of the fit.
double basis(const RegressionSpec& spec, const Regression& fit, int k, double x) {
  // Fourier terms use x unscaled, so their coefficients need no conversion later. k = 3 gives
  // harmonic 2 and its sine, k = 4 its cosine.
  if (spec.type == REGRESSION_FOURIER) {
    if (k == 0) return 1;
    const int harmonic = (k + 1) / 2;  // sin and cos of each harmonic in turn
    double w = 2 * std::numbers::pi * spec.fundamental * harmonic;
    return k % 2 == 1 ? std::sin(w * x) : std::cos(w * x);
  }
  // The geometric type is a line in ln x, so centre and scale play no part in it. std::pow(t, 0)
  // is 1 even for t = 0, which supplies the constant term.
  double t = spec.type == REGRESSION_GEOMETRIC ? std::log(x) : (x - fit.centre) / fit.scale;
  return std::pow(t, k);
}

// The result is still in the terms of the fit: ln y for exponential and geometric, 1/y for
// hyperbolic, y for the others.
double fitted_target(const RegressionSpec& spec, const Regression& fit, double x) {
  double sum = 0;
  for (size_t k = 0; k < fit.scaled.size(); ++k)
    sum += fit.scaled[k] * basis(spec, fit, static_cast<int>(k), x);
  return sum;
}

// The power coefficients of sum b_k ((x - c) / s)^k.
std::vector<double> unscaled_powers(const std::vector<double>& b, double c, double s) {
  // Expands each power by the binomial theorem and gathers equal powers of x. For b = 0, 0, 1 with
  // c = 2 and s = 1, (x-2)^2 gives a = 4, -4, 1.
  std::vector<double> a(b.size(), 0.0);
  for (size_t k = 0; k < b.size(); ++k) {
    double binomial = 1;
    for (size_t j = 0; j <= k; ++j) {
      // Term of x^j in (x - c)^k: C(k, j) (-c)^(k-j).
      a[j] += b[k] * binomial * std::pow(-c, static_cast<double>(k - j)) /
              std::pow(s, static_cast<double>(k));
      // Steps from C(k, j) to C(k, j+1) without factorials; for k = 2 it runs 1, 2, 1.
      binomial = binomial * static_cast<double>(k - j) / static_cast<double>(j + 1);
    }
  }
  return a;
}

// Order 1 with the hyperbolic head and tail gives "y=1/(a0+a1*x)".
std::string power_formula(const char* head, const char* tail, int order) {
  std::string text = head;
  for (int k = 0; k <= order; ++k) {
    text += (k ? "+a" : "a") + std::to_string(k);
    if (k >= 1) text += "*x";
    if (k >= 2) text += "^" + std::to_string(k);
  }
  return text + tail;
}

// The names must follow the order of fit.coefficients, as regression_comments pairs them by index.
// For Fourier that is a0, a1, b1, a2, b2, matching the sine-then-cosine order of basis.
void name_coefficients(const RegressionSpec& spec, Regression& fit) {
  switch (spec.type) {
    case REGRESSION_EXPONENTIAL:
      fit.formula = "y=a*b^x", fit.names = {"a", "b"};
      break;
    case REGRESSION_GEOMETRIC:
      fit.formula = "y=a*x^b", fit.names = {"a", "b"};
      break;
    case REGRESSION_LINEAR:
      fit.formula = "y=a+b*x", fit.names = {"a", "b"};
      break;
    case REGRESSION_POLYNOMIAL:
    case REGRESSION_HYPERBOLIC:
      fit.formula = spec.type == REGRESSION_POLYNOMIAL ? power_formula("y=", "", spec.order)
                                                       : power_formula("y=1/(", ")", spec.order);
      for (int k = 0; k <= spec.order; ++k) fit.names.push_back("a" + std::to_string(k));
      break;
    case REGRESSION_FOURIER:
      fit.formula = "y=a0";
      fit.names = {"a0"};
      for (int k = 1; k <= spec.harmonics; ++k) {
        std::string n = std::to_string(k);
        fit.formula.append("+a").append(n).append("*sin(").append(n).append("wx)+b");
        fit.formula.append(n).append("*cos(").append(n).append("wx)");
        fit.names.push_back("a" + n);
        fit.names.push_back("b" + n);
      }
      break;
  }
}

}  // namespace

Regression fit_regression(const RegressionSpec& spec, const std::vector<double>& x,
                          const std::vector<double>& y) {
  Regression fit;
  name_coefficients(spec, fit);
  const int p = coefficient_count(spec);
  // The comma expression sets the message and then returns fit itself, so the formula and names
  // are present even on failure.
  if (p < 1 || p > 64) return fit.error = "Order of regression out of range", fit;
  if (x.size() < static_cast<size_t>(p)) return fit.error = "Not enough points for regression", fit;
  const int n = static_cast<int>(x.size());
  // The argument is centred and scaled to -1..1 so that high powers stay well conditioned.
  auto [lo, hi] = std::minmax_element(x.begin(), x.end());
  // x is not empty here, because it has at least p points. x from 100 to 200 gives centre 150 and
  // scale 50; if all x are equal, scale 1 avoids a division by zero and the rank test below
  // refuses the fit.
  fit.centre = (*lo + *hi) / 2;
  fit.scale = *hi > *lo ? (*hi - *lo) / 2 : 1;
  Eigen::MatrixXd a(n, p);
  Eigen::VectorXd target(n);
  for (int i = 0; i < n; ++i) {
    double xi = x[static_cast<size_t>(i)], yi = y[static_cast<size_t>(i)];
    // Turns the model into one linear in its coefficients: y = a*b^x becomes ln y = ln a + x ln b,
    // and a hyperbola becomes a polynomial for 1/y. The logarithm and the reciprocal are why some
    // y and x are refused.
    switch (spec.type) {
      case REGRESSION_EXPONENTIAL:
      case REGRESSION_GEOMETRIC:
        if (!(yi > 0)) return fit.error = "Cannot take log of zero or negative y", fit;
        if (spec.type == REGRESSION_GEOMETRIC && !(xi > 0))
          return fit.error = "Cannot take log of zero or negative x", fit;
        target[i] = std::log(yi);
        break;
      case REGRESSION_HYPERBOLIC:
        if (yi == 0) return fit.error = "Cannot fit y=0 to a hyperbola", fit;
        target[i] = 1 / yi;
        break;
      default:
        target[i] = yi;
    }
    for (int k = 0; k < p; ++k) a(i, k) = basis(spec, fit, k, xi);
  }
  Eigen::ColPivHouseholderQR<Eigen::MatrixXd> qr(a);
  // Too few distinct x values make columns dependent: order 2 over two distinct x has rank 2,
  // below the 3 needed.
  if (qr.rank() < p) return fit.error = "Singular matrix in regression", fit;
  Eigen::VectorXd b = qr.solve(target);
  fit.scaled.assign(b.data(), b.data() + p);
  switch (spec.type) {
    case REGRESSION_EXPONENTIAL: {
      // The unscaled line is ln y = line[0] + line[1] x. For y = 2, 6, 18 at x = 0, 1, 2 it is ln
      // 2 + x ln 3, so a = 2 and b = 3.
      std::vector<double> line = unscaled_powers(fit.scaled, fit.centre, fit.scale);
      fit.coefficients = {std::exp(line[0]), std::exp(line[1])};
      break;
    }
    case REGRESSION_GEOMETRIC:
      fit.coefficients = {std::exp(fit.scaled[0]), fit.scaled[1]};
      break;
    case REGRESSION_FOURIER:
      fit.coefficients = fit.scaled;
      break;
    default:
      fit.coefficients = unscaled_powers(fit.scaled, fit.centre, fit.scale);
  }
  // Residuals are taken in y itself, after the transform is undone, although the fit minimised
  // them in ln y or 1/y for some types. This relies on fit.scaled being set above.
  double mean = 0, residual = 0, total = 0;
  for (double yi : y) mean += yi / n;
  for (int i = 0; i < n; ++i) {
    double e = y[static_cast<size_t>(i)] - regression_value(spec, fit, x[static_cast<size_t>(i)]);
    residual += e * e;
    total += (y[static_cast<size_t>(i)] - mean) * (y[static_cast<size_t>(i)] - mean);
  }
  // Constant y leaves no variation to explain, so R squared is set to 1 rather than dividing by
  // zero. With as many points as coefficients no degrees of freedom remain, and the standard error
  // is 0.
  fit.r_squared = total > 0 ? 1 - residual / total : 1;
  fit.standard_error = n > p ? std::sqrt(residual / (n - p)) : 0;
  return fit;
}

// Works from the scaled coefficients, not the printed ones, and needs the same spec as the fit. A
// hyperbola whose denominator is exactly zero gives NaN.
double regression_value(const RegressionSpec& spec, const Regression& fit, double x) {
  double t = fitted_target(spec, fit, x);
  switch (spec.type) {
    case REGRESSION_EXPONENTIAL:
    case REGRESSION_GEOMETRIC:
      return std::exp(t);
    case REGRESSION_HYPERBOLIC:
      return t != 0 ? 1 / t : NAN;
    default:
      return t;
  }
}

// The loop stops at the shorter of the two lists, and snprintf cuts a line that would exceed the
// buffer.
std::vector<std::string> regression_comments(const Regression& fit) {
  std::vector<std::string> lines{"Regression formula: " + fit.formula};
  char text[96];
  for (size_t k = 0; k < fit.coefficients.size() && k < fit.names.size(); ++k) {
    std::snprintf(text, sizeof text, "  %s = %.12G", fit.names[k].c_str(), fit.coefficients[k]);
    lines.emplace_back(text);
  }
  std::snprintf(text, sizeof text, "R squared: %.12G", fit.r_squared);
  lines.emplace_back(text);
  std::snprintf(text, sizeof text, "Standard error: %.12G", fit.standard_error);
  lines.emplace_back(text);
  return lines;
}
