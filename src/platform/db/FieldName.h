#pragma once
// A field name of static storage, made from a string literal at compile time (see the payroll's field
// constants). It converts to a `const char*` for the helpers that take one and to a QString over its
// static text (no copy) where a QString is wanted. Because its text never moves or changes, the address
// of the text identifies the name: a dataset or a record can remember what a name resolved to under
// that address and skip the look-up by text the next time.

#include <QString>
#include <cstdint>

namespace dv {

struct FieldName {
    const char* latin1;
    const char16_t* utf16;
    qsizetype size;
    constexpr operator const char*() const { return latin1; }
    operator QString() const { return QString::fromRawData(reinterpret_cast<const QChar*>(utf16), size); }
};

// What names of static storage resolved to, remembered by the address of their text: a small table
// where each address has one slot, a later name taking the slot of an earlier one. `T` is what the
// resolution gives (an index, a pointer); misses go to the caller's look-up by text.
template <typename T>
class NameMemo {
public:
    const T* find(const FieldName& name) const {
        const Slot& s = slots_[slotOf(name)];
        return s.key == name.latin1 ? &s.value : nullptr;
    }
    void remember(const FieldName& name, T value) { slots_[slotOf(name)] = Slot{name.latin1, value}; }
    void clear() {
        for (Slot& s : slots_)
            s.key = nullptr;
    }

private:
    static constexpr std::size_t kSlots = 256;
    static std::size_t slotOf(const FieldName& name) {
        const auto a = reinterpret_cast<std::uintptr_t>(name.latin1);
        return static_cast<std::size_t>((a >> 2) ^ (a >> 11)) % kSlots;
    }
    struct Slot {
        const char* key = nullptr;
        T value{};
    };
    Slot slots_[kSlots];
};

}  // namespace dv
