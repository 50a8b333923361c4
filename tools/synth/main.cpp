// lf_synth RECIPE OUT.wav: renders one sound recipe at build time.
#include "Recipe.h"
#include "Synth.h"
#include "Wav.h"

#include <fstream>
#include <iostream>
#include <sstream>

int main(int argc, char** argv) {
  using namespace linefall::synth;
  if (argc != 3) {
    std::cerr << "usage: lf_synth RECIPE OUT.wav\n";
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::cerr << argv[1] << ": cannot read\n";
    return 1;
  }
  std::stringstream text;
  text << in.rdbuf();
  std::vector<std::uint8_t> wav;
  try {
    wav = EncodeWav(Render(ParseRecipe(text.str())));
  } catch (const RecipeError& e) {
    std::cerr << argv[1] << ": " << e.what() << "\n";
    return 1;
  }
  // Written only once rendering succeeded, so a bad recipe never leaves a half-written clip.
  std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(wav.data()), static_cast<std::streamsize>(wav.size()));
  out.close();
  if (!out) {
    std::cerr << argv[2] << ": cannot write\n";
    return 1;
  }
  return 0;
}
