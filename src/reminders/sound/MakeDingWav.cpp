// Writes the default reminder sound: a short bell-like tone (two partials
// with a soft attack and an exponential decay) as a 16-bit mono wave file.
// Run by the build, so the program ships a sound without a binary in the
// sources.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

constexpr int kRate = 22050;
constexpr double kSeconds = 0.6;
constexpr double kPi = 3.14159265358979323846;

void PutLE(std::vector<unsigned char>& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<unsigned char>(value >> (8 * i)));
}

void PutTag(std::vector<unsigned char>& out, const char* tag) { out.insert(out.end(), tag, tag + 4); }

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUTPUT.wav\n", argv[0]);
    return 2;
  }
  const int samples = static_cast<int>(kRate * kSeconds);
  std::vector<unsigned char> data;
  for (int i = 0; i < samples; ++i) {
    const double t = double(i) / kRate;
    const double attack = std::min(1.0, t / 0.005);
    const double envelope = attack * std::exp(-t * 7.0);
    const double wave = 0.7 * std::sin(2 * kPi * 1046.5 * t) + 0.3 * std::sin(2 * kPi * 2093.0 * t) * std::exp(-t * 6.0);
    const auto value = static_cast<std::int16_t>(std::lround(wave * envelope * 0.8 * 32767));
    PutLE(data, static_cast<std::uint16_t>(value), 2);
  }
  std::vector<unsigned char> file;
  PutTag(file, "RIFF");
  PutLE(file, 36 + static_cast<std::uint32_t>(data.size()), 4);
  PutTag(file, "WAVE");
  PutTag(file, "fmt ");
  PutLE(file, 16, 4);
  PutLE(file, 1, 2);  // PCM
  PutLE(file, 1, 2);  // mono
  PutLE(file, kRate, 4);
  PutLE(file, kRate * 2, 4);  // bytes per second
  PutLE(file, 2, 2);          // block align
  PutLE(file, 16, 2);         // bits per sample
  PutTag(file, "data");
  PutLE(file, static_cast<std::uint32_t>(data.size()), 4);
  file.insert(file.end(), data.begin(), data.end());

  std::FILE* out = std::fopen(argv[1], "wb");
  if (!out) return 1;
  const bool written = std::fwrite(file.data(), 1, file.size(), out) == file.size();
  return std::fclose(out) == 0 && written ? 0 : 1;
}
