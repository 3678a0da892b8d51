// The discrete Fourier transform for MVFFT.PGM. A direct sum with exact twiddle indices keeps
// every length, not only powers of two; 4096 points are 16 million products.
#include "helpers/fft/fft_math.h"

#include <cmath>
#include <numbers>

Spectrum discrete_fourier_transform(const std::vector<double>& axis,
                                    const std::vector<double>& real,
                                    const std::vector<double>& imaginary, bool inverse,
                                    bool autoscale) {
  const size_t n = real.size();
  if (n < 2) return {{}, {}, {}, "Not enough points specified"};
  if (n > FFT_MAX_POINTS) return {{}, {}, {}, "Too many points for FFT (maximum = 4096)"};
  if (axis.size() != n || (!imaginary.empty() && imaginary.size() != n))
    return {{}, {}, {}, "Columns of unequal length"};
  // The spacing of the input axis, from its ends.
  const double spacing = (axis[n - 1] - axis[0]) / static_cast<double>(n - 1);
  // Written as a negation so that a NaN spacing is refused too. Without autoscale the axis values
  // play no part in the result.
  if (autoscale && !(spacing > 0)) return {{}, {}, {}, "X values must be increasing for FFT"};
  std::vector<double> cosines(n), sines(n);
  for (size_t k = 0; k < n; ++k) {
    double angle = 2 * std::numbers::pi * static_cast<double>(k) / static_cast<double>(n);
    cosines[k] = std::cos(angle);
    sines[k] = std::sin(angle);
  }
  const double sign = inverse ? 1.0 : -1.0;
  double factor = inverse ? 1.0 / static_cast<double>(n) : 1.0;
  // Replaces the inverse's 1/n as well. With n = 4 and spacing 0.5 the output axis steps by 1 / (4
  // * 0.5) = 0.5, so forward and inverse scale by 0.5 * 0.5 = 1/4 together, and a round trip
  // restores the data.
  if (autoscale) factor = spacing;
  Spectrum out;
  for (size_t k = 0; k < n; ++k) {
    double re = 0, im = 0;
    for (size_t j = 0; j < n; ++j) {
      // The angles repeat every n steps, so the remainder finds the table entry without rounding:
      // for n = 8, k = 3, j = 5 it is 15 % 8 = 7.
      size_t index = (k * j) % n;
      double c = cosines[index], s = sign * sines[index];
      double a = real[j], b = imaginary.empty() ? 0.0 : imaginary[j];
      // The complex product (a + ib)(c + is), where `sign` has already made s negative for the
      // forward direction.
      re += a * c - b * s;
      im += a * s + b * c;
    }
    double position = static_cast<double>(k);
    if (autoscale) position = position / (static_cast<double>(n) * spacing);
    out.axis.push_back(position);
    out.real.push_back(re * factor);
    out.imaginary.push_back(im * factor);
  }
  return out;
}
