#include "payroll/SocialTaxAllowance.h"

#include <map>
#include <utility>

namespace dv {

namespace {

enum class Group { None, A, B, Rest };

Group GroupOf(const QString& code) {
    // Whole codes, compared exactly.
    static const char* const kA[] = {"328A", "328B", "328C", "328D"};
    static const char* const kB[] = {"328L", "328M", "328P", "328R"};
    static const char* const kRest[] = {"328E", "328F", "328G", "328H", "328I", "328J", "328K",
                                        "328O", "328N", "328S", "328T", "328U", "328V", "328W",
                                        "328X", "328Y", "3281", "3282", "3283", "3284"};
    for (const char* c : kA)
        if (code == QLatin1String(c)) return Group::A;
    for (const char* c : kB)
        if (code == QLatin1String(c)) return Group::B;
    for (const char* c : kRest)
        if (code == QLatin1String(c)) return Group::Rest;
    return Group::None;
}

}  // namespace

void SocialTaxAllowanceSums::add(const QString& code, double amount) {
    switch (GroupOf(code)) {
        case Group::A: a_ += amount; break;
        case Group::B: b_ += amount; break;
        case Group::Rest: rest_ += amount; break;
        case Group::None: break;
    }
}

double SocialTaxAllowanceSums::effective() const {
    return (a_ > b_ ? a_ : b_) + rest_;
}

double EffectiveSocialTaxAllowance(const std::vector<AllowanceRow>& rows) {
    SocialTaxAllowanceSums sums;
    for (const AllowanceRow& r : rows) sums.add(r.code, r.amount);
    return sums.effective();
}

double EffectiveSocialTaxAllowanceByEmployeeMonth(const std::vector<GroupedAllowanceRow>& rows) {
    std::map<std::pair<QString, int>, SocialTaxAllowanceSums> groups;
    for (const GroupedAllowanceRow& r : rows) groups[{r.employee, r.month}].add(r.code, r.amount);
    double total = 0;
    for (const auto& [key, sums] : groups) total += sums.effective();
    return total;
}

}  // namespace dv
