// Reading and writing a data file of many small records, the shape the data-file utility stores.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/serialization/NrbfArray.h"
#include "engine/serialization/NrbfObject.h"
#include "engine/serialization/NrbfReader.h"
#include "engine/serialization/NrbfWriter.h"

namespace {

using namespace engine;

NrbfValue RecordList(int count) {
    const std::string lib = "DemoLib, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";
    std::vector<NrbfValue> items;
    for (int i = 0; i < count; ++i) {
        auto record = std::make_shared<NrbfObject>("Demo.Record", lib);
        record->Add("name", "record " + std::to_string(i));
        record->Add("index", i);
        record->Add("position", static_cast<float>(i) * 0.5f);
        record->Add("kind", NrbfObject::MakeEnum("Demo.Record+Kind", lib, i % 3));
        items.emplace_back(std::move(record));
    }
    auto list = std::make_shared<NrbfObject>("System.Collections.Generic.List`1[[Demo.Record, DemoLib]]");
    list->Add("_items",
              std::make_shared<NrbfArray>(NrbfTypeInfo::Class("Demo.Record", lib), std::move(items)));
    list->Add("_size", count);
    list->Add("_version", count);
    return list;
}

void BM_WriteRecords(benchmark::State& state) {
    const NrbfValue list = RecordList(static_cast<int>(state.range(0)));
    std::size_t bytes = 0;
    for (auto _ : state) {
        const NrbfWriteResult written = NrbfWriter::Write(list);
        bytes = written.bytes().size();
        benchmark::DoNotOptimize(bytes);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
    state.counters["stream_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_WriteRecords)->Arg(10)->Arg(1000);

void BM_ReadRecords(benchmark::State& state) {
    const NrbfWriteResult written = NrbfWriter::Write(RecordList(static_cast<int>(state.range(0))));
    for (auto _ : state) {
        const NrbfResult result = NrbfReader::Read(written.bytes());
        benchmark::DoNotOptimize(result.ok());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * written.bytes().size()));
}
BENCHMARK(BM_ReadRecords)->Arg(10)->Arg(1000);

}  // namespace
