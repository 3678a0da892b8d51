// The numerical work of MVFFT.PGM: the discrete Fourier transform of any length up to 4096,
// forward or inverse, plain or scaled by the sample spacing.
#pragma once

#include <string>
#include <vector>

inline constexpr size_t FFT_MAX_POINTS = 4096;

struct Spectrum {
  std::vector<double> axis;  // bin number, or frequency (time after an inverse) when scaled
  std::vector<double> real;
  std::vector<double> imaginary;
  std::string error;  // empty on success
};

// Forward: X[k] = sum x[n] exp(-2 pi i k n / N); inverse: x[n] = (1/N) sum X[k] exp(+...), so
// that the inverse undoes the forward transform. `axis` holds the input's first column; with
// autoscale the output axis is k / (N dt) (or n dt) and the values are scaled by the spacing of
// the input axis (dt forward, df inverse), otherwise the axis is the bin number.
Spectrum discrete_fourier_transform(const std::vector<double>& axis,
                                    const std::vector<double>& real,
                                    const std::vector<double>& imaginary, bool inverse,
                                    bool autoscale);
