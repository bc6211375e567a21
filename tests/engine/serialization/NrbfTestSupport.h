// Helpers shared by the serialisation tests: a structural comparison of value graphs and a small
// byte builder for hand-made streams.
#pragma once

#include <bit>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "engine/serialization/NrbfArray.h"
#include "engine/serialization/NrbfObject.h"
#include "engine/serialization/NrbfValue.h"

namespace engine::testing {

// Empty when both graphs hold the same values; else where they first differ. Floats compare by bits
// so NaN and -0 count.
inline std::string Difference(const NrbfValue& a, const NrbfValue& b, const std::string& path = "root") {
    if (a.Raw().index() != b.Raw().index()) return path + ": " + a.KindName() + " vs " + b.KindName();
    if (const float* x = a.As<float>()) {
        return std::bit_cast<std::uint32_t>(*x) == std::bit_cast<std::uint32_t>(*b.As<float>()) ? "" : path;
    }
    if (const double* x = a.As<double>()) {
        return std::bit_cast<std::uint64_t>(*x) == std::bit_cast<std::uint64_t>(*b.As<double>()) ? "" : path;
    }
    if (const NrbfObject* x = a.AsObject()) {
        const NrbfObject* y = b.AsObject();
        if (!y) return path + ": object vs null";
        if (x->ClassName() != y->ClassName() || x->LibraryName() != y->LibraryName()) {
            return path + ": class " + x->ClassName() + " vs " + y->ClassName();
        }
        if (x->Members().size() != y->Members().size()) return path + ": member count";
        for (std::size_t i = 0; i < x->Members().size(); ++i) {
            const auto& mx = x->Members()[i];
            const auto& my = y->Members()[i];
            if (mx.name != my.name) return path + ": member name " + mx.name + " vs " + my.name;
            std::string d = Difference(mx.value, my.value, path + "." + mx.name);
            if (!d.empty()) return d;
        }
        return "";
    }
    if (const auto x = a.ArrayRef()) {
        const auto y = b.ArrayRef();
        if (!y) return path + ": array vs null";
        if (!(x->ElementType() == y->ElementType())) return path + ": element type";
        if (x->Shape() != y->Shape()) return path + ": shape";
        if (x->Shape() != NrbfArrayShape::Single && x->Lengths() != y->Lengths()) return path + ": lengths";
        if (x->LowerBounds() != y->LowerBounds()) return path + ": lower bounds";
        if (x->Size() != y->Size()) return path + ": size";
        for (std::size_t i = 0; i < x->Size(); ++i) {
            std::string d = Difference(x->At(i), y->At(i), path + "[" + std::to_string(i) + "]");
            if (!d.empty()) return d;
        }
        return "";
    }
    if (a.IsNull()) return b.IsNull() ? "" : path + ": null vs value";
    return a.Raw() == b.Raw() ? "" : path + ": values differ";
}

// A graph touching most of the format: typed primitives, strings, a shared child, enums, null runs and
// one array of each kind.
inline NrbfValue SampleGraph() {
    const std::string lib = "DemoLib, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";
    auto shared = std::make_shared<NrbfObject>("Demo.Point", lib);
    shared->Add("x", 1.5f);
    shared->Add("y", -2.25f);
    auto root = std::make_shared<NrbfObject>("Demo.Record", lib);
    root->Add("title", "Grüße");
    root->Add("count", std::int32_t{42});
    root->Add("big", std::int64_t{-9000000000});
    root->Add("on", true);
    root->Add("letter", char16_t{u'\u20AC'});
    root->Add("price", NrbfDecimal{"-12.50"});
    root->Add("when", NrbfDateTime{637000000000000000, 1});
    root->Add("span", NrbfTimeSpan{-36000000000});
    root->Add("mode", NrbfObject::MakeEnum("Demo.Record+Mode", lib, 2));
    root->Add("otherMode", NrbfObject::MakeEnum("Demo.Record+Mode", lib, 0));
    root->Add("a", shared);
    root->Add("b", shared);
    root->Add("none", nullptr);
    root->Add("again", "Grüße");
    root->Add("ints", NrbfArray::Primitives(NrbfPrimitiveType::Int32, {1, -1, 2147483647}));
    root->Add("names", NrbfArray::Strings({"one", nullptr, nullptr, "", "one"}));
    auto boxes = NrbfArray::Objects({std::int16_t{3}, "text", shared, nullptr, nullptr, nullptr, 2.0});
    root->Add("boxes", boxes);
    auto grid = std::make_shared<NrbfArray>(NrbfTypeInfo::Primitive(NrbfPrimitiveType::Double),
                                            std::vector<NrbfValue>{1.0, 2.0, 3.0, 4.0, 5.0, 6.0});
    grid->SetShape(NrbfArrayShape::Rectangular, {2, 3});
    root->Add("grid", grid);
    auto points = std::make_shared<NrbfArray>(NrbfTypeInfo::Class("Demo.Point", lib),
                                              std::vector<NrbfValue>{shared, nullptr});
    root->Add("points", points);
    return root;
}

// Little-endian stream builder for hand-made (often broken) streams.
class Bytes {
  public:
    Bytes& U8(std::uint8_t v) {
        data.push_back(v);
        return *this;
    }
    Bytes& U8s(std::initializer_list<std::uint8_t> values) {
        data.insert(data.end(), values);
        return *this;
    }
    Bytes& I32(std::int32_t v) {
        for (int i = 0; i < 4; ++i)
            data.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> (8 * i)));
        return *this;
    }
    // Length-prefixed string (lengths below 128 only, which is all the tests need).
    Bytes& Str(std::string_view text) {
        data.push_back(static_cast<std::uint8_t>(text.size()));
        data.insert(data.end(), text.begin(), text.end());
        return *this;
    }
    Bytes& Header(std::int32_t rootId = 1) { return U8(0).I32(rootId).I32(-1).I32(1).I32(0); }
    Bytes& End() { return U8(11); }
    Bytes& Library(std::int32_t id, std::string_view name) { return U8(12).I32(id).Str(name); }
    Bytes& String(std::int32_t id, std::string_view text) { return U8(6).I32(id).Str(text); }
    Bytes& Ref(std::int32_t id) { return U8(9).I32(id); }
    // SystemClassWithMembersAndTypes header for a class whose members are all of type Object.
    Bytes& ObjectClass(std::int32_t id, std::string_view name,
                       std::initializer_list<std::string_view> members) {
        U8(4).I32(id).Str(name).I32(static_cast<std::int32_t>(members.size()));
        for (auto member : members) Str(member);
        for (std::size_t i = 0; i < members.size(); ++i) U8(2);
        return *this;
    }

    std::vector<std::uint8_t> data;
};

}  // namespace engine::testing
