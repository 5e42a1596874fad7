#include "app/Fomenu.h"

#include <QAction>
#include <algorithm>
#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QShowEvent>
#include <QStyle>
#include <QVBoxLayout>
#include <exception>

#include "app/MainButtonIcons.h"
#include "app/help/HelpDocument.h"
#include "backup/StagingFolder.h"
#include "core/DataModule1.h"
#include "core/Paths.h"
#include "core/ProgramLog.h"
#include "core/ProgramParameters.h"
#include "platform/db/EngineError.h"
#include "platform/ui/Application.h"
#include "platform/ui/DesignGeometry.h"
#include "platform/ui/Form.h"
#include "platform/ui/WindowRegistry.h"

namespace dv {

namespace {

// Runs a handler the way the application's exception hook would: an escaping error is logged and
// shown, and the program goes on.
template <class Fn>
void Hooked(QObject* sender, Fn&& fn) {
    try {
        fn();
    } catch (const SilentAbort&) {
    } catch (const EngineError& e) {
        Application::reportException(sender, e.message());
    } catch (const std::exception& e) {
        Application::reportException(sender, QString::fromUtf8(e.what()));
    }
}

// Drawn at the size it is shown (at most 600 points): a larger picture scaled down costs the start-up
// more than drawing it again after a resize.
QPixmap Logo(int side) {
    QPixmap pm(side, side);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(side / 600.0, side / 600.0);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x1f, 0x4e, 0x79));
    p.drawEllipse(QRectF(40, 40, 520, 520));
    p.setBrush(QColor(0xf2, 0xc1, 0x4e));
    p.drawEllipse(QRectF(120, 120, 360, 360));
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(250);
    f.setBold(true);
    p.setFont(f);
    p.setPen(QColor(0x1f, 0x4e, 0x79));
    p.drawText(QRectF(0, 0, 600, 600), Qt::AlignCenter, QStringLiteral("D"));
    return pm;
}

}  // namespace

QString FormHivWindowName(int kind) {
    switch (kind) {
        case 0:
            return QStringLiteral("TCegKivalForm");
        case 1:
            return QStringLiteral("TTorzskezDolgozoForm");
        case 2:
            return QStringLiteral("TSzamfejtForm(0)");
        case 3:
            return QStringLiteral("TSzamfejtForm(1)");
        case 4:
            return QStringLiteral("TMentesZipForm");
        default:
            return QString();
    }
}

TFomenuForm::TFomenuForm(TDM1& dm, StartupServices* services, QWidget* parent)
    : QMainWindow(parent), services_(services) {
    setObjectName(QStringLiteral("FomenuForm"));
    if (!services_) {
        ownServices_ = std::make_unique<EngineStartupServices>(dm);
        ownServices_->companyMaintenanceStep = [] {
            WindowRegistry::instance().open(QStringLiteral("TTorzskezCegekForm"));
        };
        ownServices_->companySelectionStep = [this] { FormHiv(0); };
        ownServices_->removeStagingStep = [](const QString& aliasFolder) { RemoveStaleStagingFolders(aliasFolder); };
        services_ = ownServices_.get();
    }
    setWindowTitle(ProgramTitle() + QStringLiteral("     ") + MakerLine() + QStringLiteral("     ") +
                   VersionText());
    setMinimumSize(640, 480);
    buildPanels();
    buildMenu();

    SetApplicationWindow(this);
    SetProgramLogCompany([this] { return companyCode(); });
    SetProgramLogWindows([] {
        std::vector<LogWindow> list;
        for (const OwnedWindow& w : OwnedWindows())
            list.push_back({w.name, w.active});
        return list;
    });

    auto& registry = WindowRegistry::instance();
    connect(&registry, &WindowRegistry::registered, this, [this] { refreshAll(); });
    connect(&registry, &WindowRegistry::unregistered, this, [this] { refreshAll(); });
}

TFomenuForm::~TFomenuForm() {
    SetProgramLogCompany({});
    SetProgramLogWindows({});
    if (ApplicationWindow() == this) SetApplicationWindow(nullptr);
}

void TFomenuForm::buildPanels() {
    auto* central = new QWidget(this);
    auto* outer = new QVBoxLayout(central);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    panel2_ = new QWidget(central);
    panel2_->setObjectName(QStringLiteral("Panel2"));
    auto* inner = new QVBoxLayout(panel2_);
    inner->setContentsMargins(0, 0, 0, 0);
    inner->setSpacing(0);

    panel4_ = new QWidget(panel2_);
    panel4_->setObjectName(QStringLiteral("Panel4"));
    image3_ = new QLabel(panel4_);
    image3_->setObjectName(QStringLiteral("Image3"));
    image3_->setScaledContents(true);

    panel3_ = new QWidget(panel2_);
    panel3_->setObjectName(QStringLiteral("Panel3"));
    panel3_->setFixedHeight(115);
    const char* const hints[] = {"Cég kiválasztás",      "Dolgozó", "Egyedi számfejtés",
                                 "Csoportos számfejtés", "Mentés",  "Kilépés"};
    for (int i = 0; i < 6; ++i) {
        auto* b = new QPushButton(panel3_);
        b->setObjectName(QStringLiteral("BitBtn%1").arg(i + 1));
        b->setProperty("Tag", i + 1);
        b->setToolTip(QString::fromUtf8(hints[i]));
        b->setIcon(MainButtonIcon(i, *style()));
        b->setIconSize(QSize(kMainButtonIconSide, kMainButtonIconSide));
        b->setGeometry(8 + 112 * i, 7, 100, 100);
        const int tag = i + 1;
        connect(b, &QPushButton::clicked, this, [this, tag, b] {
            Hooked(b, [&] {
                if (tag == 6)
                    close();
                else
                    FormHiv(tag - 1);
            });
        });
        buttons_.push_back(b);
    }
    label16_ = new QLabel(QStringLiteral("Csökkentett mód"), panel3_);
    label16_->setObjectName(QStringLiteral("Label16"));
    label16_->setAlignment(Qt::AlignCenter);
    QFont f16 = label16_->font();
    f16.setPixelSize(27);
    f16.setBold(true);
    label16_->setFont(f16);
    label16_->setStyleSheet(QStringLiteral("color: red;"));
    label16_->hide();

    inner->addWidget(panel4_, 1);
    inner->addWidget(panel3_, 0);

    panel1_ = new QWidget(central);
    panel1_->setObjectName(QStringLiteral("Panel1"));
    panel1_->setFixedHeight(DesignHeight(62));
    panel1_->setAutoFillBackground(true);
    QPalette tip = panel1_->palette();
    tip.setColor(QPalette::Window, tip.color(QPalette::ToolTipBase));
    tip.setColor(QPalette::WindowText, tip.color(QPalette::ToolTipText));
    panel1_->setPalette(tip);
    auto makeLabel = [this](const QString& name, const QString& text, int x, int y, bool bold) {
        auto* l = new QLabel(text, panel1_);
        l->setObjectName(name);
        if (bold) {
            QFont f = l->font();
            f.setBold(true);
            l->setFont(f);
        }
        l->setGeometry(DesignRect(x, y, bold ? 600 : 120, 18));
        return l;
    };
    makeLabel(QStringLiteral("Label1"), QStringLiteral("Cég kódja :"), 8, 4, false);
    label2_ = makeLabel(QStringLiteral("Label2"), QString(), 130, 4, true);
    makeLabel(QStringLiteral("Label3"), QStringLiteral("Cég neve :"), 8, 22, false);
    label4_ = makeLabel(QStringLiteral("Label4"), QString(), 130, 22, true);
    makeLabel(QStringLiteral("Label5"), QStringLiteral("Cég rövid neve :"), 8, 40, false);
    label6_ = makeLabel(QStringLiteral("Label6"), QString(), 130, 40, true);

    outer->addWidget(panel2_, 1);
    outer->addWidget(panel1_, 0);
    setCentralWidget(central);

    panel3_->installEventFilter(this);
    panel1_->installEventFilter(this);
    panel4_->installEventFilter(this);
    // The keys of the whole window pass here first: the menu keys and Enter on a large button.
    qApp->installEventFilter(this);
}

namespace {

// The table's words, short so that a row reads on one line.
constexpr auto Top = TFomenuForm::Does::Menu, Sep = TFomenuForm::Does::Separator,
               Win = TFomenuForm::Does::Window, Hiv = TFomenuForm::Does::FormHiv,
               Exit = TFomenuForm::Does::Exit, Params = TFomenuForm::Does::Params,
               Log = TFomenuForm::Does::Log, Help = TFomenuForm::Does::Help;
constexpr auto On = TFomenuForm::Start::Enabled, Off = TFomenuForm::Start::Disabled,
               Hid = TFomenuForm::Start::Hidden, HidOn = TFomenuForm::Start::HiddenEnabled;
constexpr auto Any = TFomenuForm::Rule::None, Co = TFomenuForm::Rule::Company,
               Tb = TFomenuForm::Rule::Tables, Never = TFomenuForm::Rule::Never;

// In menu order: a top-level menu, then its entries. "%Y" in a caption is the processing year,
// "%y" its last two digits.
const TFomenuForm::MenuRow kMenu[] = {
    {"MNU_Torzsk", "Törzskezelés", Top, On},
    {"MNU_Torzsk_CegKival", "Cég kiválasztása", Hiv, On, Any, nullptr, 0},
    {"MNU_Torzsk_CG", "Cégek karbantartása", Win, On, Any, "TTorzskezCegekForm"},
    {"MNU_Torzsk_KH", "Kifizetőhely", Win, Off, Co, "TTorzskezKifhelyForm"},
    {"MNU_Torzsk_MH", "Munkahely", Win, Off, Co, "TTorzskezMhelyForm"},
    {"MNU_Torzsk_DG", "Dolgozó", Hiv, Off, Co, nullptr, 1},
    {"MNU_Torzsk_JC", "Jogcím", Win, Off, Co, "TTorzskezJogcimForm"},
    {"MNU_Torzsk_RJ", "Rendszeres jogcím", Win, Off, Co, "TTorzskezRJogcimForm"},
    {"MNU_Torzskez_HozottAdatok", "Hozott Adatok", Win, Off, Co, "THozottAdatokForm"},
    {"N1", "", Sep},
    {"MNU_Torzsk_Kilep", "Kilépés", Exit},
    {"MNU_Szamf", "Számfejtés", Top, On},
    {"MNU_Szamf_Egyedi", "Egyedi", Hiv, Off, Co, nullptr, 2},
    {"MNU_Szamf_Csop", "Csoportos", Hiv, Off, Co, nullptr, 3},
    {"MNU_LIST_Kifiz", "Kifizetési listák", Top, On},
    {"MNU_LIST_Kifiz_Berlap", "Bérlap", Win, Off, Co, "TList_BerlapForm"},
    {"MNU_LIST_Kifiz_Jogcimenkent", "Listázás jogcímenként", Win, Off, Co, "TList_JogcimForm"},
    {"MNU_LIST_Kifiz_MNYP", "Magán-nyugdíjpénztári lista", Win, Hid, Any, "TList_MNYPForm"},
    {"MNU_LIST_Kifiz_Cimletjegyz", "Címletjegyzék", Win, Off, Co, "TList_CimletjegyzForm"},
    {"MNU_LIST_Kifiz_MNYPbevall", "Magán-nyugdíjpénztári tagdíjbevallás", Win, Hid, Any, "TList_MNYPbevallForm"},
    {"MNU_LIST_Kifiz_EVMNYPbevall", "EV Magán-nyugdíjpénztári tagdíjbevallás", Win, Hid, Any, "TList_EVMNYPbevallForm"},
    {"MNU_LIST_Kifiz_Kifiz", "Kifizetési lista", Win, Off, Co, "TList_KifizForm"},
    {"MNU_LIST_Kifiz_KifizJarul", "Kifizetési lista levonásokkal", Win, Off, Co, "TList_KifizJarulForm"},
    {"MNU_LIST_Ossz", "Összesítő listák", Top, On},
    {"MNU_LIST_Ossz_Jogc", "Jogcím összesítő", Win, Off, Co, "TList_JogcimOsszForm"},
    {"MNU_LIST_Ossz_Jarul", "Járulék összesítő", Win, Off, Co, "TList_JarulOsszForm"},
    {"MNU_LIST_Ossz_KoltsFel", "Költségfelosztás", Win, Hid, Any, "TList_KoltsFelosztForm"},
    {"MNU_LIST_Ossz_BevalSeg", "Bevallás %Y. segédlet", Win, Off, Co, "TList_BevalSegForm"},
    {"MNU_LIST_Ossz_BevEll", "Bevallás ellenőrző - Utalandó tételek", Win, Off, Co, "TList_BevEllForm"},
    {"MNU_LIST_Ossz_FokFel", "Főkönyvi feladás", Win, Off, Co, "TList_FokfelForm"},
    {"MNU_LIST_Ossz_UtalTetel", "Utalandó tételek", Win, Hid, Any, "TList_UtalTetelForm"},
    {"MNU_LIST_Ossz_MunkidoKedvOssz", "Munkaidő kedvezmény összesítő", Win, Off, Co, "TList_MunkidoKedvOsszForm"},
    {"MNU_LIST_Ossz_Stat", "Munkaügyi adatok", Win, Off, Co, "TList_StatForm"},
    {"MNU_LIST_Eseti", "Eseti listák", Top, On},
    {"MNU_LIST_Eseti_Adatlap", "Adatlap", Win, Off, Co, "TList_AdatlapForm"},
    {"MNU_LIST_Eseti_Berkart", "Bérkarton", Win, Off, Co, "TList_BerkartonForm"},
    {"MNU_LIST_Eseti_Foglig", "Foglalkoztatói igazolás", Win, Off, Co, "TList_FogligForm"},
    {"MNU_LIST_Eseti_Szab", "Szabadság lista", Win, Off, Co, "TList_SzabForm"},
    {"MNU_LIST_Eseti_SzabKeretFelh", "Szabadság keret felhasználás", Win, Off, Co, "TList_SzabKerFelhForm"},
    {"MNU_LIST_Eseti_NYENYI", "NYENYI %Y", Win, Off, Co, "TList_NYENYIForm"},
    {"MNU_LIST_Eseti_Munkig", "Munkáltatói igazolás", Win, Off, Co, "TList_MunkigForm"},
    {"MNU_LIST_Eseti_MunkidoKedv", "Munkaidő kedvezmény", Win, Off, Co, "TList_MunkidoKedvForm"},
    {"MNU_LIST_Eseti_PenztarVal", "Adatszolgáltatás a pénztártagok pénztárválasztásáról", Win, Hid, Any, "TList_PenztarAdatszForm"},
    {"MNU_LIST_Eseti_EKHO", "EKHO igazolás", Win, Off, Co, "TList_EKHOigazolasForm"},
    {"MNU_LIST_Eseti_EFO", "EFO igazolás", Win, Off, Co, "TList_EFOigazolasForm"},
    {"MNU_Szerviz", "Szerviz", Top, On},
    {"MNU_Szerviz_Naptar", "Naptár", Win, On, Any, "TSzervizNaptarForm"},
    {"MNU_Szerviz_EK", "Értékkészlet karbantartás", Win, Off, Co, "TSzervizErtekkeszletForm"},
    {"N8", "", Sep},
    {"MNU_ProgParam", "Program paraméterek", Params},
    {"MNU_ProgNaploz", "Program állapotának naplózása", Log},
    {"", "", Sep},
    {"MNU_Szerviz_CsalkedvNyil", "Családi kedvezmény nyilatkozat", Win, Off, Co, "TList_CsalkedvNyilForm"},
    {"MNU_Szerviz_AdoelolegElsoHazasNyil", "Első házas kedvezmény nyilatkozat", Win, Off, Co, "TList_AdoelolegElsoHazasNyilForm"},
    {"MNU_Szerviz_AdoelolegSzamNyil", "Adóelőleg számítás nyilatkozat", Win, Off, Co, "TList_AdoelolegSzamNyilForm"},
    {"MNU_Szerviz_AdoelolegKedvNyil", "Adóelőleg kedvezmény nyilatkozat", Win, Off, Co, "TList_AdoelolegKedvNyilForm"},
    {"N3", "", Sep},
    {"MNU_Szerviz_UtTetKarb", "Utalandó tételek karbantartása", Win, Off, Co, "TUtalModForm"},
    // Shown, unlike the other fund entries: the funds are delivered empty and the employee window takes
    // only a fund code that is here, so the user must be able to enter them.
    {"MNU_Szerviz_NyugPKarb", "Nyugdíjpénztárak karbantartása", Win, On, Any, "TNyugPModForm"},
    {"N5", "", Sep},
    {"MNU_Szerviz_BankiUt", "Banki utalás - OTP", Win, Off, Co, "TBankiUtForm"},
    {"MNU_Szerviz_BankiUtMKB", "Munkabér átutalás - MKB", Win, Off, Co, "TBankiUtMKBForm"},
    {"MNU_Szerviz_BankiUtBPB", "Munkabér utalás - BPB", Win, Off, Co, "TBankiUtBPBForm"},
    {"MNU_Szerviz_EvgyONYPadatsz", "Évgyűrűk ÖNYP adatszolgáltatás", Win, Off, Co, "TEvgyONYPadatszolgForm"},
    {"MNU_Szerviz_MNYPadatszolg", "MNYP adatszolgáltatás", Win, Hid, Any, "TMNYPadatszolgForm"},
    {"MNU_Szerviz_NYENYIadatszolg", "NYENYI adatszolgáltatás", Win, Hid, Any, "TNYENYIadatszolgForm"},
    {"N4", "", Sep},
    {"MNU_Szerviz_Jav", "Javítás", Win, HidOn, Any, "TSzervizJavForm"},
    {"N9", "", Sep},
    {"MNU_Szerviz_Ment", "Mentés", Hiv, On, Any, nullptr, 4},
    {"MNU_Ado", "Adó", Top, On},
    {"MNU_Ado_Nyil", "Nyilatkozat", Win, Off, Co, "TList_NyilatForm"},
    {"N6", "", Sep},
    {"MNU_Ado_M30ossz", "M30 összesítés", Win, Off, Tb, "TAdo_M30osszForm", -1, "M30"},
    {"MNU_Ado_M30mod", "M30 módosítás", Win, Off, Tb, "TAdo_M30modForm", -1, "M30"},
    {"MNU_Ado_K30ossz", "K30,32 összesítés", Win, Hid, Tb, "TAdo_K30osszForm", -1, "K30,K32"},
    {"MNU_Ado_K30mod", "K30 módosítás", Win, Hid, Tb, "TAdo_K30modForm", -1, "K30,K32"},
    {"MNU_Ado_K32mod", "K32 módosítás", Win, Hid, Tb, "TAdo_K32modForm", -1, "K30,K32"},
    {"MNU_Ado_LIST_M30", "M30 lista", Win, Off, Tb, "TList_M30Form", -1, "M30"},
    {"MNU_Ado_LIST_K30", "K30,32 lista", Win, Hid, Tb, "TList_K30Form", -1, "K30,K32"},
    {"MNU_Ado_AdatszolgK", "Adatszolgáltatás K30,32", Win, Hid, Never, "TAdo_AdatszolgForm"},
    {"N7", "", Sep},
    {"MNU_Ado_NyilRog", "Nyilatkozat rögzítése", Win, Off, Tb, "TAdo_NyilatRogForm", -1, "Nyilat"},
    {"MNU_Ado_Gyerm", "Gyermekek", Win, Off, Tb, "TAdo_M292modForm", -1, "M292"},
    {"MNU_Ado_Adost", "Adóstárs", Win, Hid, Tb, "TAdo_M294modForm", -1, "M294"},
    {"MNU_Ado_M29ossz", "M29 összesítés", Win, Off, Tb, "TAdo_M29osszForm", -1, "M29"},
    {"MNU_Ado_M29mod", "M29 módosítás", Win, Off, Tb, "TAdo_M29modForm", -1, "M29"},
    {"MNU_Ado_LIST_M29", "M29 lista", Win, Off, Tb, "TList_M29Form", -1, "M29"},
    {"MNU_Ado_AdatszolgM", "Adatszolgáltatás M29", Win, Off, Co, "TAdo_AdatszolgForm"},
    {"MNU_MAdo", "Havi adó", Top, Off},
    {"MNU_MAdo_MABosszesites", "%y08M összesítés", Win, On, Any, "TMABosszesitesForm"},
    {"MNU_MAdo_MABmod", "%y08M módosítás", Win, On, Any, "TMABForm"},
    {"MNU_MAdo_MABOSZosszesites", "%y08A összesítés", Win, On, Any, "TMABOSZosszesitesForm"},
    {"MNU_MAdo_MABOSZmod", "%y08A módosítás", Win, On, Any, "TMABOSZForm"},
    {"MNU_MAdo_MABadatsz", "Adatszolgáltatás", Win, On, Any, "TMABadatszForm"},
    {"MNU_MAdo_MABEVadatsz", "EV adatszolgáltatás", Win, On, Any, "TMABEVadatszForm"},
    {"MNU_MAdo_MABadatszSzakkepzesi", "Szakképzési hozzájárulás", Win, Hid, Any, "TMABadatszSzakkepzesiForm"},
    {"MNU_Segitseg", "Segítség", Top, On},
    {"MNU_Segits_Sugo", "Súgó", Help},
};

}  // namespace

const std::vector<TFomenuForm::MenuRow>& TFomenuForm::menuTable() {
    static const std::vector<MenuRow> rows(std::begin(kMenu), std::end(kMenu));
    return rows;
}

void TFomenuForm::buildMenu() {
    menuBar()->setObjectName(QStringLiteral("MainMenu1"));
    const QString year = ProcessingYear(), shortYear = ShortYear();
    QMenu* menu = nullptr;
    for (const MenuRow& row : menuTable()) {
        const QString name = QString::fromLatin1(row.name);
        QString caption = QString::fromUtf8(row.caption);
        caption.replace(QLatin1String("%Y"), year).replace(QLatin1String("%y"), shortYear);
        if (row.does == Does::Menu) {
            menu = menuBar()->addMenu(caption);
            menu->setObjectName(name);
            menu->menuAction()->setObjectName(name);
            // "Havi adó" waits for a company with every monthly-return table.
            menu->menuAction()->setEnabled(row.start == Start::Enabled);
            menus_.insert(name, menu);
            continue;
        }
        Entry e;
        e.name = name;
        e.does = row.does;
        if (row.does == Does::Separator) {
            e.action = menu->addSeparator();
            e.action->setObjectName(name);
            entries_.push_back(e);
            continue;
        }
        e.start = row.start;
        e.rule = row.rule;
        e.kind = row.kind;
        e.window = row.does == Does::FormHiv ? FormHivWindowName(row.kind) : QString::fromLatin1(row.window);
        if (row.tables) e.tables = QString::fromLatin1(row.tables).split(QLatin1Char(','));
        e.allowed = e.start == Start::Enabled || e.start == Start::HiddenEnabled;
        e.action = menu->addAction(caption);
        e.action->setObjectName(name);
        e.action->setVisible(e.start != Start::Hidden && e.start != Start::HiddenEnabled);
        connect(e.action, &QAction::triggered, this, [this, name] {
            if (Entry* en = entry(name)) triggered(*en);
        });
        entries_.push_back(e);
    }
    refreshAll();
}

TFomenuForm::Entry* TFomenuForm::entry(const QString& name) {
    for (Entry& e : entries_)
        if (e.name == name) return &e;
    return nullptr;
}

std::vector<TFomenuForm::MenuEntryInfo> TFomenuForm::menuEntries() const {
    std::vector<MenuEntryInfo> list;
    for (const Entry& e : entries_) {
        if (e.does == Does::Separator) continue;
        MenuEntryInfo info;
        info.name = e.name;
        info.visible = e.action->isVisible();
        info.enabled = e.action->isEnabled();
        if (e.does == Does::Window || e.does == Does::FormHiv) info.window = e.window;
        list.push_back(info);
    }
    return list;
}

void TFomenuForm::refreshEntry(Entry& e) {
    bool live = e.allowed;
    if (e.does == Does::Window || e.does == Does::FormHiv)
        live = live && WindowRegistry::instance().has(e.window);
    // Qt reports a hidden action as disabled whatever it was set to: the entry's own state is kept too.
    // Set only on a change: each registration while the program is wired refreshes every entry, and a
    // property set sends an event each time.
    if (e.allowedShown != int(e.allowed)) {
        e.action->setProperty("dvAllowed", e.allowed);
        e.allowedShown = int(e.allowed);
    }
    e.action->setEnabled(live);
}

void TFomenuForm::refreshAll() {
    for (Entry& e : entries_)
        refreshEntry(e);
}

void TFomenuForm::triggered(const Entry& e) {
    Hooked(e.action, [&] {
        switch (e.does) {
            case Does::Window:
                WindowRegistry::instance().open(e.window);
                break;
            case Does::FormHiv:
                FormHiv(e.kind);
                break;
            case Does::Exit:
                close();
                break;
            case Does::Params:
                ShowProgramParameters();
                break;
            case Does::Log:
                WriteUserRequestedLog();
                break;
            case Does::Help:
                ShowHelp(this);
                break;
            case Does::Menu:
            case Does::Separator:
                break;
        }
    });
}

void TFomenuForm::FormHiv(int kind) {
    const QString name = FormHivWindowName(kind);
    if (!name.isEmpty()) WindowRegistry::instance().open(name);
}

void TFomenuForm::EnterReducedMode() {
    for (QPushButton* b : buttons_)
        b->hide();
    for (Entry& e : entries_)
        e.allowed = false;
    for (const char* name : {"MNU_Torzsk_Kilep", "MNU_Szerviz_Ment", "MNU_Segits_Sugo", "MNU_ProgParam"})
        if (Entry* e = entry(QString::fromLatin1(name))) e->allowed = true;
    for (const char* name : {"MNU_Torzsk", "MNU_Szerviz", "MNU_Segitseg"})
        menus_.value(QString::fromLatin1(name))->menuAction()->setEnabled(true);
    reduced_ = true;
    label16_->show();
    refreshAll();
}

bool TFomenuForm::isReducedMode() const {
    return !label16_->isHidden();
}

void TFomenuForm::SetCompanyMenuEnabled(bool on) {
    // Reduced mode lasts until the program ends: no company changes it.
    if (reduced_) return;
    for (Entry& e : entries_) {
        if (e.rule == Rule::Company) e.allowed = on;
        if (e.rule == Rule::Never) e.allowed = false;
        if (e.rule == Rule::Tables && !on) e.allowed = false;
        // Hidden entries stay out of reach whatever the company.
        if (e.start == Start::Hidden) e.allowed = false;
    }
    if (!on) {
        tablesAvailable_.clear();
        menus_.value(QStringLiteral("MNU_MAdo"))->menuAction()->setEnabled(false);
    } else {
        menus_.value(QStringLiteral("MNU_Ado"))->menuAction()->setVisible(true);
    }
    refreshAll();
}

void TFomenuForm::SetTableMenuEnabled(const QString& table, bool available) {
    if (reduced_) return;
    tablesAvailable_.insert(table, available);
    for (Entry& e : entries_) {
        if (e.rule != Rule::Tables || !e.tables.contains(table)) continue;
        bool all = true;
        for (const QString& t : e.tables)
            all = all && tablesAvailable_.value(t, false);
        e.allowed = all && e.start != Start::Hidden;
    }
    refreshAll();
}

void TFomenuForm::SetMonthlyReturnMenuEnabled(bool on) {
    if (reduced_) return;
    menus_.value(QStringLiteral("MNU_MAdo"))->menuAction()->setEnabled(on);
}

void TFomenuForm::SetCompanyLabels(const QString& code, const QString& name, const QString& shortName) {
    label2_->setText(code);
    label4_->setText(name);
    label6_->setText(shortName);
}

QString TFomenuForm::companyCode() const {
    return label2_->text();
}

void TFomenuForm::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (!startupQueued_) {
        startupQueued_ = true;
        // After the window has appeared: the start-up's boxes come up over it.
        QMetaObject::invokeMethod(
            this, [this] { runStartup(); }, Qt::QueuedConnection);
    }
}

void TFomenuForm::runStartup() {
    if (startupRan_) return;
    startupRan_ = true;
    startupQueued_ = true;
    Hooked(this, [&] { outcome_ = RunStartupSequence(*services_, *this); });
}

void TFomenuForm::endProgram() {
    endRequested_ = true;
    emit programEndRequested();
    close();
}

bool TFomenuForm::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Hide && watched != this && watched->isWidgetType()) {
        auto* closed = static_cast<QWidget*>(watched);
        const Qt::WindowType type = closed->windowType();
        // Once the window's close is through, the window system may have handed the activation elsewhere.
        if (closed->isWindow() && type != Qt::Popup && type != Qt::ToolTip)
            QMetaObject::invokeMethod(this, [this] { takeFocusBack(); }, Qt::QueuedConnection);
        return false;
    }
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
        auto* receiver = qobject_cast<QWidget*>(watched);
        // A key climbs from the focus widget to its parents: act where it starts, in this window only.
        if (receiver && receiver->window() == this &&
            receiver == (QApplication::focusWidget() ? QApplication::focusWidget() : static_cast<QWidget*>(this)))
            return menuKey(receiver, event);
        return false;
    }
    if ((watched == panel1_ || watched == panel3_ || watched == panel4_) && event->type() == QEvent::Resize)
        formResize();
    return QMainWindow::eventFilter(watched, event);
}

bool TFomenuForm::menuKey(QWidget* receiver, QEvent* event) {
    auto* key = static_cast<QKeyEvent*>(event);
    const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
    if (event->type() == QEvent::KeyRelease) {
        if (key->key() != Qt::Key_Alt || !altAlone_ || key->isAutoRepeat()) return false;
        altAlone_ = false;
        openMenuFromKeyboard();
        return true;
    }
    // Alt opens the menu only when no other key came between its press and its release (Alt+F4 does not).
    altAlone_ = key->key() == Qt::Key_Alt && (mods == Qt::AltModifier || mods == Qt::NoModifier);
    if (key->key() == Qt::Key_F10 && mods == Qt::NoModifier) {
        openMenuFromKeyboard();
        return true;
    }
    return PressFocusedButton(receiver, key);
}

void TFomenuForm::takeFocusBack() {
    if (!isVisible() || endRequested_ || QApplication::activeModalWidget()) return;
    // Another window of the program that is up and active (the help, say) keeps the focus.
    if (QWidget* active = QApplication::activeWindow(); active && active != this && active->isVisible()) return;
    activateWindow();
    // The widget that had the focus in this window gets it again; the first large button otherwise.
    QWidget* focus = focusWidget();
    if (!focus || !focus->isVisible() || !focus->isEnabled()) {
        focus = this;
        for (QPushButton* b : buttons_)
            if (b->isVisible() && b->isEnabled()) {
                focus = b;
                break;
            }
    }
    focus->setFocus(Qt::ActiveWindowFocusReason);
}

void TFomenuForm::openMenuFromKeyboard() {
    for (QAction* a : menuBar()->actions()) {
        if (!a->isVisible() || !a->isEnabled() || a->isSeparator()) continue;
        menuBar()->setFocus(Qt::ShortcutFocusReason);
        menuBar()->setActiveAction(a);
        return;
    }
}

void TFomenuForm::formResize() {
    panel4_->update();
    // The exit button keeps to the right edge; the others keep their design places while they fit and
    // close up on a window too narrow for them (640 pixels), so the exit button is never cut off.
    const int w3 = panel3_->width();
    const int step = std::clamp((w3 - 108 - 8) / 5, 0, 112);
    for (int i = 0; i < 5; ++i) buttons_[i]->move(8 + step * i, 7);
    buttons_[5]->move(std::max(w3 - 108, 8 + step * 5), 7);
    label16_->setGeometry(0, panel3_->height() - 34, w3, 34);
    // The company's code and names take the panel's width, no more: a narrow window does not cut them off.
    // The design sizes once: each one measures the running font.
    const int widest = DesignWidth(600), margin = DesignWidth(8);
    for (QLabel* value : {label2_, label4_, label6_})
        value->resize(std::max(std::min(widest, panel1_->width() - value->x() - margin), 0), value->height());
    const int side = std::min(panel4_->height(), 600);
    image3_->setGeometry((panel4_->width() - side) / 2, (panel4_->height() - side) / 2, side, side);
    if (side > 0 && image3_->pixmap().size() != QSize(side, side)) image3_->setPixmap(Logo(side));
}

}  // namespace dv
