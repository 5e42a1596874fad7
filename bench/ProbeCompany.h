#pragma once
// The start-up probes (menu_probe, startup_probe) open the program as the user would, on a home of
// their own with one company "001": the prompter that lets the start-up run unattended and the company
// row are written once here so that the two probes measure and list the same situation.

#include <QString>
#include <cstdio>
#include <optional>

#include "core/Paths.h"
#include "masterdata/CompanyServices.h"
#include "masterdata/CompanyTables.h"
#include "platform/db/Table.h"
#include "platform/prompt/Prompt.h"

namespace dv::bench {

// Answers every box with its default and the user-name question with a name. With echo, each box's
// text goes to stderr, so that a timed start that asked something shows what.
class ProbePrompter : public Prompter {
public:
    explicit ProbePrompter(bool echo = false) : echo_(echo) {}
    MsgButton message(const MessageRequest& r) override {
        if (echo_) std::fprintf(stderr, "[üzenet] %s\n", qPrintable(r.text));
        return r.defaultButton != MbNone ? r.defaultButton : MbYes;
    }
    std::optional<QString> input(const InputRequest&) override { return QStringLiteral("Mérő"); }
    std::optional<QString> openFile(const FileDialogRequest&) override { return std::nullopt; }
    std::optional<QString> saveFile(const FileDialogRequest&) override { return std::nullopt; }
    bool printerSetup() override { return false; }

private:
    bool echo_;
};

// Adds company "001" with its table set to the year database, which must exist. False when the
// company could not be made.
inline bool AddProbeCompany() {
    Table t;
    t.setDatabaseName(YearFolder());
    t.setTableName(QStringLiteral("Cegek"));
    t.open();
    t.append();
    t.fieldByName(QStringLiteral("CG_KOD")).setAsString(QStringLiteral("001"));
    t.fieldByName(QStringLiteral("CG_NEV")).setAsString(QStringLiteral("Mérő Kft."));
    t.fieldByName(QStringLiteral("CG_RNEV")).setAsString(QStringLiteral("Mérő"));
    t.fieldByName(QStringLiteral("CG_ADOSZAM")).setAsString(QStringLiteral("12345678211"));
    return PostCompany(t) == CompanyPostResult::Created;
}

}  // namespace dv::bench
