// The event of a widget (a button's click, a slider's value change): stored operation bindings made by
// templates, then listeners added by code. Invoking it calls the bindings first, then the listeners.
#pragma once

#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Event.h"
#include "engine/ui/OperationBinding.h"

namespace engine {

template <class... Args>
class UiEvent {
  public:
    UiEvent() = default;
    // A copy (a cloned widget) keeps the bindings; listeners belong to the code that added them.
    UiEvent(const UiEvent& o) : bindings(o.bindings) {}
    UiEvent& operator=(const UiEvent& o) {
        bindings = o.bindings;
        return *this;
    }
    // A move is still the same widget's event (a list of events growing): listeners go along.
    UiEvent(UiEvent&&) noexcept = default;
    UiEvent& operator=(UiEvent&&) noexcept = default;

    EventHandle AddListener(std::function<void(Args...)> listener) {
        return listeners.Add(std::move(listener));
    }
    void RemoveListener(EventHandle handle) { listeners.Remove(handle); }
    // Listeners only; bindings stay.
    void RemoveAllListeners() { listeners.Clear(); }
    std::size_t listenerCount() const { return listeners.Count(); }

    void AddBinding(OperationBinding binding) { bindings.push_back(std::move(binding)); }
    const std::vector<OperationBinding>& Bindings() const { return bindings; }
    void ClearBindings() { bindings.clear(); }

    void Invoke(Args... args) {
        MessageArg value = ToArg(args...);
        // Copied: a binding may rebuild the widget that owns this event.
        std::vector<OperationBinding> calls = bindings;
        for (const auto& b : calls) b.Invoke(value);
        listeners.Raise(args...);
    }

  private:
    static MessageArg ToArg() { return {}; }
    template <class A>
    static MessageArg ToArg(const A& a) {
        using T = std::decay_t<A>;
        if constexpr (std::is_same_v<T, int> || std::is_same_v<T, float> || std::is_same_v<T, bool> ||
                      std::is_same_v<T, std::string>)
            return MessageArg(a);
        else
            return {};
    }
    template <class A, class B, class... Rest>
    static MessageArg ToArg(const A&, const B&, const Rest&...) {
        return {};
    }

    std::vector<OperationBinding> bindings;
    Event<Args...> listeners;
};

}  // namespace engine
