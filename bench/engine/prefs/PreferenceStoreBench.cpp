#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "engine/prefs/PreferenceStore.h"

namespace {

// A store shaped like the game's: 200 keys, a third each of ints, floats and short strings.
class BenchFolder {
  public:
    BenchFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "ringline-prefs-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        root = pattern;
    }
    ~BenchFolder() {
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
    std::filesystem::path File() const { return root / "prefs.dat"; }

  private:
    std::filesystem::path root;
};

void Fill(engine::PreferenceStore& store) {
    for (int i = 0; i < 200; ++i) {
        const std::string key = "Station" + std::to_string(i) + "_BEST_TIME";
        switch (i % 3) {
            case 0:
                store.SetInt(key, i * 37);
                break;
            case 1:
                store.SetFloat(key, i * 0.37f);
                break;
            case 2:
                store.SetString(key, "consist " + std::to_string(i) + " selected at the depot");
                break;
        }
    }
}

void Flush200(benchmark::State& state, bool sync) {
    BenchFolder folder;
    engine::PreferenceStore store(folder.File());
    store.SetSyncEnabled(sync);
    Fill(store);
    std::int32_t generation = 0;
    for (auto _ : state) {
        store.SetInt("generation", ++generation);  // a flush follows a change, as in the game
        if (!store.Save()) state.SkipWithError("save failed");
    }
}

void BM_Flush200KeysNoSync(benchmark::State& state) {
    Flush200(state, false);
}
void BM_Flush200KeysSync(benchmark::State& state) {
    Flush200(state, true);
}

void BM_Open200Keys(benchmark::State& state) {
    BenchFolder folder;
    {
        engine::PreferenceStore store(folder.File());
        Fill(store);
        store.Save();
    }
    for (auto _ : state) {
        engine::PreferenceStore store(folder.File());
        benchmark::DoNotOptimize(store.KeyCount());
    }
}

BENCHMARK(BM_Flush200KeysNoSync)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Flush200KeysSync)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Open200Keys)->Unit(benchmark::kMicrosecond);

}  // namespace
