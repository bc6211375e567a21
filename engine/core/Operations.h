// Tables of named operations: how messages, Invoke and button bindings reach a component by name.
// A component class lists its operations with RINGLINE_OPERATIONS(Class, RINGLINE_OP(Class, Name), ...).
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

namespace engine {

class Component;

// The argument of a one-argument operation, as a message carries it.
using MessageArg = std::variant<std::monostate, int, float, bool, std::string>;

struct OperationEntry {
    std::string_view name;
    void (*call)(Component&, const MessageArg&) = nullptr;
    bool takesArgument = false;

    template <auto Member>
    static OperationEntry Make(std::string_view name);
};

class OperationTable {
public:
    OperationTable() = default;
    OperationTable(std::initializer_list<OperationEntry> entries, const OperationTable* base = nullptr)
        : entries(entries), base(base) {}
    const OperationEntry* Find(std::string_view name) const {
        for (const auto& e : entries)
            if (e.name == name) return &e;
        return base ? base->Find(name) : nullptr;
    }
    static const OperationTable& Empty() {
        static const OperationTable empty;
        return empty;
    }

private:
    std::vector<OperationEntry> entries;
    const OperationTable* base = nullptr;
};

namespace detail {
template <class M>
struct MemberTraits;
template <class C>
struct MemberTraits<void (C::*)()> {
    using Class = C;
    static constexpr bool hasArg = false;
    using Arg = void;
};
template <class C, class A>
struct MemberTraits<void (C::*)(A)> {
    using Class = C;
    static constexpr bool hasArg = true;
    using Arg = std::remove_cvref_t<A>;
};

template <class A>
A ArgAs(const MessageArg& arg) {
    if (auto* v = std::get_if<A>(&arg)) return *v;
    if constexpr (std::is_arithmetic_v<A>) {
        if (auto* i = std::get_if<int>(&arg)) return static_cast<A>(*i);
        if (auto* f = std::get_if<float>(&arg)) return static_cast<A>(*f);
        if (auto* b = std::get_if<bool>(&arg)) return static_cast<A>(*b);
    }
    return A{};
}
}  // namespace detail

template <auto Member>
OperationEntry OperationEntry::Make(std::string_view name) {
    using Traits = detail::MemberTraits<decltype(Member)>;
    OperationEntry e;
    e.name = name;
    e.takesArgument = Traits::hasArg;
    e.call = [](Component& c, const MessageArg& arg) {
        auto& self = static_cast<typename Traits::Class&>(c);
        if constexpr (Traits::hasArg)
            (self.*Member)(detail::ArgAs<typename Traits::Arg>(arg));
        else
            (self.*Member)();
    };
    return e;
}

}  // namespace engine

#define RINGLINE_OP(Class, Name) ::engine::OperationEntry::Make<&Class::Name>(#Name)

// Declares the operation table of a component class.
#define RINGLINE_OPERATIONS(Class, ...)                                 \
    const ::engine::OperationTable& Operations() const override {      \
        static const ::engine::OperationTable table({__VA_ARGS__});    \
        return table;                                                  \
    }

// Same, for a class whose base class has a table of its own that stays reachable.
#define RINGLINE_OPERATIONS_DERIVED(Class, Base, ...)                                        \
    const ::engine::OperationTable& Operations() const override {                           \
        static const ::engine::OperationTable table({__VA_ARGS__}, &this->Base::Operations()); \
        return table;                                                                       \
    }
