#include <gtest/gtest.h>
#include <QAction>

#include "platform/ui/WindowRegistry.h"

namespace dv {
namespace {

TEST(WindowRegistry, OpensOnlyRegisteredWindows) {
    WindowRegistry registry;
    QStringList opened;
    EXPECT_FALSE(registry.open("TTorzskezCegekForm"));
    registry.add("TTorzskezCegekForm", [&] { opened << "cegek"; });
    EXPECT_TRUE(registry.has("TTorzskezCegekForm"));
    EXPECT_TRUE(registry.open("TTorzskezCegekForm"));
    EXPECT_FALSE(registry.open("TCegKivalForm"));
    registry.remove("TTorzskezCegekForm");
    EXPECT_FALSE(registry.open("TTorzskezCegekForm"));
    EXPECT_EQ(opened, QStringList{"cegek"});
}

TEST(WindowRegistry, ListenersHearOfRegistrations) {
    WindowRegistry registry;
    QStringList heard;
    QObject::connect(&registry, &WindowRegistry::registered, [&](const QString& n) { heard << "+" + n; });
    QObject::connect(&registry, &WindowRegistry::unregistered, [&](const QString& n) { heard << "-" + n; });
    registry.add("A", [] {});
    registry.remove("A");
    registry.remove("A");  // not there: nothing to hear
    EXPECT_EQ(heard, (QStringList{"+A", "-A"}));
}

TEST(WindowRegistry, BoundEntryIsLiveExactlyWhileItsWindowIsRegisteredAndAllowed) {
    WindowRegistry registry;
    QAction entry("Munkahely");
    bool companyOpen = false;
    int opened = 0;
    registry.bind(&entry, "TTorzskezMhelyForm", [&] { return companyOpen; });

    struct Step {
        const char* name;
        std::function<void()> act;
        bool enabled;
    };
    const Step steps[] = {
        {"not registered", [] {}, false},
        {"registered, no company", [&] { registry.add("TTorzskezMhelyForm", [&] { ++opened; }); }, false},
        {"company opened",
         [&] {
             companyOpen = true;
             registry.refresh(&entry);
         },
         true},
        {"another window registers", [&] { registry.add("Other", [] {}); }, true},
        {"unregistered", [&] { registry.remove("TTorzskezMhelyForm"); }, false},
        {"registered again", [&] { registry.add("TTorzskezMhelyForm", [&] { ++opened; }); }, true},
    };
    for (const auto& s : steps) {
        s.act();
        EXPECT_EQ(entry.isEnabled(), s.enabled) << s.name;
    }
    entry.trigger();
    EXPECT_EQ(opened, 1);
}

TEST(WindowRegistry, BindingAgainDoesNotOpenTwice) {
    WindowRegistry registry;
    QAction entry("Súgó");
    QStringList opened;
    registry.add("A", [&] { opened << "A"; });
    registry.add("B", [&] { opened << "B"; });
    registry.bind(&entry, "A");
    registry.bind(&entry, "B");
    entry.trigger();
    EXPECT_EQ(opened, QStringList{"B"});
}

TEST(WindowRegistry, OpenerMayChangeTheRegistryWhileItRuns) {
    WindowRegistry registry;
    int runs = 0;
    registry.add("A", [&] {
        ++runs;
        registry.remove("A");
    });
    EXPECT_TRUE(registry.open("A"));
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(registry.has("A"));
}

}  // namespace
}  // namespace dv
