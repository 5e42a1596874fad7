#include "app/Fomenu.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QShowEvent>
#include <QStyle>
#include <QVBoxLayout>
#include <exception>

#include "app/help/HelpDocument.h"
#include "core/DataModule1.h"
#include "core/Paths.h"
#include "core/ProgramLog.h"
#include "core/ProgramParameters.h"
#include "platform/db/EngineError.h"
#include "platform/ui/Application.h"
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

QPixmap Logo() {
    QPixmap pm(600, 600);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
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

TFomenuForm::TFomenuForm(StartupServices* services, QWidget* parent)
    : QMainWindow(parent), services_(services) {
    setObjectName(QStringLiteral("FomenuForm"));
    if (!services_) {
        ownServices_ = std::make_unique<EngineStartupServices>(HasDM1() ? &DM1() : nullptr);
        ownServices_->companyMaintenanceStep = [] {
            WindowRegistry::instance().open(QStringLiteral("TTorzskezCegekForm"));
        };
        ownServices_->companySelectionStep = [this] { FormHiv(0); };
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
    image3_->setPixmap(Logo());
    image3_->setScaledContents(true);

    panel3_ = new QWidget(panel2_);
    panel3_->setObjectName(QStringLiteral("Panel3"));
    panel3_->setFixedHeight(115);
    const struct {
        const char* hint;
        QStyle::StandardPixmap glyph;
    } buttons[] = {
        {"Cég kiválasztás", QStyle::SP_DirHomeIcon},
        {"Dolgozó", QStyle::SP_FileDialogDetailedView},
        {"Egyedi számfejtés", QStyle::SP_FileDialogContentsView},
        {"Csoportos számfejtés", QStyle::SP_FileDialogListView},
        {"Mentés", QStyle::SP_DialogSaveButton},
        {"Kilépés", QStyle::SP_DialogCloseButton},
    };
    for (int i = 0; i < 6; ++i) {
        auto* b = new QPushButton(panel3_);
        b->setObjectName(QStringLiteral("BitBtn%1").arg(i + 1));
        b->setProperty("Tag", i + 1);
        b->setToolTip(QString::fromUtf8(buttons[i].hint));
        b->setIcon(style()->standardIcon(buttons[i].glyph));
        b->setIconSize(QSize(48, 48));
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
    panel1_->setFixedHeight(62);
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
        l->setGeometry(x, y, bold ? 600 : 120, 18);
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
    panel4_->installEventFilter(this);
}

QMenu* TFomenuForm::addTopMenu(const QString& name, const QString& caption) {
    QMenu* m = menuBar()->addMenu(caption);
    m->setObjectName(name);
    m->menuAction()->setObjectName(name);
    menus_.insert(name, m);
    return m;
}

void TFomenuForm::addEntry(QMenu* menu, Entry e, const QString& caption) {
    e.action = menu->addAction(caption);
    e.action->setObjectName(e.name);
    e.allowed = e.start == Start::Enabled || e.start == Start::HiddenEnabled;
    e.action->setVisible(e.start != Start::Hidden && e.start != Start::HiddenEnabled);
    const QString name = e.name;
    connect(e.action, &QAction::triggered, this, [this, name] {
        if (Entry* en = entry(name)) triggered(*en);
    });
    entries_.push_back(e);
}

void TFomenuForm::addSeparator(QMenu* menu, const QString& name) {
    Entry e;
    e.action = menu->addSeparator();
    e.action->setObjectName(name);
    e.name = name;
    e.does = Does::Separator;
    entries_.push_back(e);
}

void TFomenuForm::buildMenu() {
    menuBar()->setObjectName(QStringLiteral("MainMenu1"));
    const Start on = Start::Enabled, off = Start::Disabled, hid = Start::Hidden;
    auto win = [](const char* name, Start start, Rule rule, const char* window, QStringList tables = {}) {
        Entry e;
        e.name = QString::fromLatin1(name);
        e.start = start;
        e.rule = rule;
        e.tables = std::move(tables);
        e.does = Does::Window;
        e.window = QString::fromLatin1(window);
        return e;
    };
    auto hiv = [](const char* name, Start start, Rule rule, int kind) {
        Entry e;
        e.name = QString::fromLatin1(name);
        e.start = start;
        e.rule = rule;
        e.does = Does::FormHiv;
        e.kind = kind;
        e.window = FormHivWindowName(kind);
        return e;
    };
    auto svc = [](const char* name, Does does) {
        Entry e;
        e.name = QString::fromLatin1(name);
        e.does = does;
        return e;
    };
    const Rule co = Rule::Company, none = Rule::None, tb = Rule::Tables;
    const QString year = ProcessingYear(), yy = ShortYear();
    const QStringList k3032 = {QStringLiteral("K30"), QStringLiteral("K32")};

    QMenu* m = addTopMenu(QStringLiteral("MNU_Torzsk"), QStringLiteral("Törzskezelés"));
    addEntry(m, hiv("MNU_Torzsk_CegKival", on, none, 0), QStringLiteral("Cég kiválasztása"));
    addEntry(m, win("MNU_Torzsk_CG", on, none, "TTorzskezCegekForm"), QStringLiteral("Cégek karbantartása"));
    addEntry(m, win("MNU_Torzsk_KH", off, co, "TTorzskezKifhelyForm"), QStringLiteral("Kifizetőhely"));
    addEntry(m, win("MNU_Torzsk_MH", off, co, "TTorzskezMhelyForm"), QStringLiteral("Munkahely"));
    addEntry(m, hiv("MNU_Torzsk_DG", off, co, 1), QStringLiteral("Dolgozó"));
    addEntry(m, win("MNU_Torzsk_JC", off, co, "TTorzskezJogcimForm"), QStringLiteral("Jogcím"));
    addEntry(m, win("MNU_Torzsk_RJ", off, co, "TTorzskezRJogcimForm"), QStringLiteral("Rendszeres jogcím"));
    addEntry(m, win("MNU_Torzskez_HozottAdatok", off, co, "THozottAdatokForm"),
             QStringLiteral("Hozott Adatok"));
    addSeparator(m, QStringLiteral("N1"));
    addEntry(m, svc("MNU_Torzsk_Kilep", Does::Exit), QStringLiteral("Kilépés"));

    m = addTopMenu(QStringLiteral("MNU_Szamf"), QStringLiteral("Számfejtés"));
    addEntry(m, hiv("MNU_Szamf_Egyedi", off, co, 2), QStringLiteral("Egyedi"));
    addEntry(m, hiv("MNU_Szamf_Csop", off, co, 3), QStringLiteral("Csoportos"));

    m = addTopMenu(QStringLiteral("MNU_LIST_Kifiz"), QStringLiteral("Kifizetési listák"));
    addEntry(m, win("MNU_LIST_Kifiz_Berlap", off, co, "TList_BerlapForm"), QStringLiteral("Bérlap"));
    addEntry(m, win("MNU_LIST_Kifiz_Jogcimenkent", off, co, "TList_JogcimForm"),
             QStringLiteral("Listázás jogcímenként"));
    addEntry(m, win("MNU_LIST_Kifiz_MNYP", hid, none, "TList_MNYPForm"),
             QStringLiteral("Magán-nyugdíjpénztári lista"));
    addEntry(m, win("MNU_LIST_Kifiz_Cimletjegyz", off, co, "TList_CimletjegyzForm"),
             QStringLiteral("Címletjegyzék"));
    addEntry(m, win("MNU_LIST_Kifiz_MNYPbevall", hid, none, "TList_MNYPbevallForm"),
             QStringLiteral("Magán-nyugdíjpénztári tagdíjbevallás"));
    addEntry(m, win("MNU_LIST_Kifiz_EVMNYPbevall", hid, none, "TList_EVMNYPbevallForm"),
             QStringLiteral("EV Magán-nyugdíjpénztári tagdíjbevallás"));
    addEntry(m, win("MNU_LIST_Kifiz_Kifiz", off, co, "TList_KifizForm"), QStringLiteral("Kifizetési lista"));
    addEntry(m, win("MNU_LIST_Kifiz_KifizJarul", off, co, "TList_KifizJarulForm"),
             QStringLiteral("Kifizetési lista levonásokkal"));

    m = addTopMenu(QStringLiteral("MNU_LIST_Ossz"), QStringLiteral("Összesítő listák"));
    addEntry(m, win("MNU_LIST_Ossz_Jogc", off, co, "TList_JogcimOsszForm"),
             QStringLiteral("Jogcím összesítő"));
    addEntry(m, win("MNU_LIST_Ossz_Jarul", off, co, "TList_JarulOsszForm"),
             QStringLiteral("Járulék összesítő"));
    addEntry(m, win("MNU_LIST_Ossz_KoltsFel", hid, none, "TList_KoltsFelosztForm"),
             QStringLiteral("Költségfelosztás"));
    addEntry(m, win("MNU_LIST_Ossz_BevalSeg", off, co, "TList_BevalSegForm"),
             QStringLiteral("Bevallás ") + year + QStringLiteral(". segédlet"));
    addEntry(m, win("MNU_LIST_Ossz_BevEll", off, co, "TList_BevEllForm"),
             QStringLiteral("Bevallás ellenőrző - Utalandó tételek"));
    addEntry(m, win("MNU_LIST_Ossz_FokFel", off, co, "TList_FokfelForm"), QStringLiteral("Főkönyvi feladás"));
    addEntry(m, win("MNU_LIST_Ossz_UtalTetel", hid, none, "TList_UtalTetelForm"),
             QStringLiteral("Utalandó tételek"));
    addEntry(m, win("MNU_LIST_Ossz_MunkidoKedvOssz", off, co, "TList_MunkidoKedvOsszForm"),
             QStringLiteral("Munkaidő kedvezmény összesítő"));
    addEntry(m, win("MNU_LIST_Ossz_Stat", off, co, "TList_StatForm"), QStringLiteral("Munkaügyi adatok"));

    m = addTopMenu(QStringLiteral("MNU_LIST_Eseti"), QStringLiteral("Eseti listák"));
    addEntry(m, win("MNU_LIST_Eseti_Adatlap", off, co, "TList_AdatlapForm"), QStringLiteral("Adatlap"));
    addEntry(m, win("MNU_LIST_Eseti_Berkart", off, co, "TList_BerkartonForm"), QStringLiteral("Bérkarton"));
    addEntry(m, win("MNU_LIST_Eseti_Foglig", off, co, "TList_FogligForm"),
             QStringLiteral("Foglalkoztatói igazolás"));
    addEntry(m, win("MNU_LIST_Eseti_Szab", off, co, "TList_SzabForm"), QStringLiteral("Szabadság lista"));
    addEntry(m, win("MNU_LIST_Eseti_SzabKeretFelh", off, co, "TList_SzabKerFelhForm"),
             QStringLiteral("Szabadság keret felhasználás"));
    addEntry(m, win("MNU_LIST_Eseti_NYENYI", off, co, "TList_NYENYIForm"), QStringLiteral("NYENYI ") + year);
    addEntry(m, win("MNU_LIST_Eseti_Munkig", off, co, "TList_MunkigForm"),
             QStringLiteral("Munkáltatói igazolás"));
    addEntry(m, win("MNU_LIST_Eseti_MunkidoKedv", off, co, "TList_MunkidoKedvForm"),
             QStringLiteral("Munkaidő kedvezmény"));
    addEntry(m, win("MNU_LIST_Eseti_PenztarVal", hid, none, "TList_PenztarAdatszForm"),
             QStringLiteral("Adatszolgáltatás a pénztártagok pénztárválasztásáról"));
    addEntry(m, win("MNU_LIST_Eseti_EKHO", off, co, "TList_EKHOigazolasForm"),
             QStringLiteral("EKHO igazolás"));
    addEntry(m, win("MNU_LIST_Eseti_EFO", off, co, "TList_EFOigazolasForm"), QStringLiteral("EFO igazolás"));

    m = addTopMenu(QStringLiteral("MNU_Szerviz"), QStringLiteral("Szerviz"));
    addEntry(m, win("MNU_Szerviz_Naptar", on, none, "TSzervizNaptarForm"), QStringLiteral("Naptár"));
    addEntry(m, win("MNU_Szerviz_EK", off, co, "TSzervizErtekkeszletForm"),
             QStringLiteral("Értékkészlet karbantartás"));
    addSeparator(m, QStringLiteral("N8"));
    addEntry(m, svc("MNU_ProgParam", Does::Params), QStringLiteral("Program paraméterek"));
    addEntry(m, svc("MNU_ProgNaploz", Does::Log), QStringLiteral("Program állapotának naplózása"));
    addSeparator(m, QString());
    addEntry(m, win("MNU_Szerviz_CsalkedvNyil", off, co, "TList_CsalkedvNyilForm"),
             QStringLiteral("Családi kedvezmény nyilatkozat"));
    addEntry(m, win("MNU_Szerviz_AdoelolegElsoHazasNyil", off, co, "TList_AdoelolegElsoHazasNyilForm"),
             QStringLiteral("Első házas kedvezmény nyilatkozat"));
    addEntry(m, win("MNU_Szerviz_AdoelolegSzamNyil", off, co, "TList_AdoelolegSzamNyilForm"),
             QStringLiteral("Adóelőleg számítás nyilatkozat"));
    addEntry(m, win("MNU_Szerviz_AdoelolegKedvNyil", off, co, "TList_AdoelolegKedvNyilForm"),
             QStringLiteral("Adóelőleg kedvezmény nyilatkozat"));
    addSeparator(m, QStringLiteral("N3"));
    addEntry(m, win("MNU_Szerviz_UtTetKarb", off, co, "TUtalModForm"),
             QStringLiteral("Utalandó tételek karbantartása"));
    addEntry(m, win("MNU_Szerviz_NyugPKarb", hid, none, "TNyugPModForm"),
             QStringLiteral("Nyugdíjpénztárak karbantartása"));
    addSeparator(m, QStringLiteral("N5"));
    addEntry(m, win("MNU_Szerviz_BankiUt", off, co, "TBankiUtForm"), QStringLiteral("Banki utalás - OTP"));
    addEntry(m, win("MNU_Szerviz_BankiUtMKB", off, co, "TBankiUtMKBForm"),
             QStringLiteral("Munkabér átutalás - MKB"));
    addEntry(m, win("MNU_Szerviz_BankiUtBPB", off, co, "TBankiUtBPBForm"),
             QStringLiteral("Munkabér utalás - BPB"));
    addEntry(m, win("MNU_Szerviz_EvgyONYPadatsz", off, co, "TEvgyONYPadatszolgForm"),
             QStringLiteral("Évgyűrűk ÖNYP adatszolgáltatás"));
    addEntry(m, win("MNU_Szerviz_MNYPadatszolg", hid, none, "TMNYPadatszolgForm"),
             QStringLiteral("MNYP adatszolgáltatás"));
    addEntry(m, win("MNU_Szerviz_NYENYIadatszolg", hid, none, "TNYENYIadatszolgForm"),
             QStringLiteral("NYENYI adatszolgáltatás"));
    addSeparator(m, QStringLiteral("N4"));
    addEntry(m, win("MNU_Szerviz_Jav", Start::HiddenEnabled, none, "TSzervizJavForm"),
             QStringLiteral("Javítás"));
    addSeparator(m, QStringLiteral("N9"));
    addEntry(m, hiv("MNU_Szerviz_Ment", on, none, 4), QStringLiteral("Mentés"));

    m = addTopMenu(QStringLiteral("MNU_Ado"), QStringLiteral("Adó"));
    addEntry(m, win("MNU_Ado_Nyil", off, co, "TList_NyilatForm"), QStringLiteral("Nyilatkozat"));
    addSeparator(m, QStringLiteral("N6"));
    addEntry(m, win("MNU_Ado_M30ossz", off, tb, "TAdo_M30osszForm", {QStringLiteral("M30")}),
             QStringLiteral("M30 összesítés"));
    addEntry(m, win("MNU_Ado_M30mod", off, tb, "TAdo_M30modForm", {QStringLiteral("M30")}),
             QStringLiteral("M30 módosítás"));
    addEntry(m, win("MNU_Ado_K30ossz", hid, tb, "TAdo_K30osszForm", k3032),
             QStringLiteral("K30,32 összesítés"));
    addEntry(m, win("MNU_Ado_K30mod", hid, tb, "TAdo_K30modForm", k3032), QStringLiteral("K30 módosítás"));
    addEntry(m, win("MNU_Ado_K32mod", hid, tb, "TAdo_K32modForm", k3032), QStringLiteral("K32 módosítás"));
    addEntry(m, win("MNU_Ado_LIST_M30", off, tb, "TList_M30Form", {QStringLiteral("M30")}),
             QStringLiteral("M30 lista"));
    addEntry(m, win("MNU_Ado_LIST_K30", hid, tb, "TList_K30Form", k3032), QStringLiteral("K30,32 lista"));
    addEntry(m, win("MNU_Ado_AdatszolgK", hid, Rule::Never, "TAdo_AdatszolgForm"),
             QStringLiteral("Adatszolgáltatás K30,32"));
    addSeparator(m, QStringLiteral("N7"));
    addEntry(m, win("MNU_Ado_NyilRog", off, tb, "TAdo_NyilatRogForm", {QStringLiteral("Nyilat")}),
             QStringLiteral("Nyilatkozat rögzítése"));
    addEntry(m, win("MNU_Ado_Gyerm", off, tb, "TAdo_M292modForm", {QStringLiteral("M292")}),
             QStringLiteral("Gyermekek"));
    addEntry(m, win("MNU_Ado_Adost", hid, tb, "TAdo_M294modForm", {QStringLiteral("M294")}),
             QStringLiteral("Adóstárs"));
    addEntry(m, win("MNU_Ado_M29ossz", off, tb, "TAdo_M29osszForm", {QStringLiteral("M29")}),
             QStringLiteral("M29 összesítés"));
    addEntry(m, win("MNU_Ado_M29mod", off, tb, "TAdo_M29modForm", {QStringLiteral("M29")}),
             QStringLiteral("M29 módosítás"));
    addEntry(m, win("MNU_Ado_LIST_M29", off, tb, "TList_M29Form", {QStringLiteral("M29")}),
             QStringLiteral("M29 lista"));
    addEntry(m, win("MNU_Ado_AdatszolgM", off, co, "TAdo_AdatszolgForm"),
             QStringLiteral("Adatszolgáltatás M29"));

    m = addTopMenu(QStringLiteral("MNU_MAdo"), QStringLiteral("Havi adó"));
    m->menuAction()->setEnabled(false);  // until a company with every monthly-return table is open
    addEntry(m, win("MNU_MAdo_MABosszesites", on, none, "TMABosszesitesForm"),
             yy + QStringLiteral("08M összesítés"));
    addEntry(m, win("MNU_MAdo_MABmod", on, none, "TMABForm"), yy + QStringLiteral("08M módosítás"));
    addEntry(m, win("MNU_MAdo_MABOSZosszesites", on, none, "TMABOSZosszesitesForm"),
             yy + QStringLiteral("08A összesítés"));
    addEntry(m, win("MNU_MAdo_MABOSZmod", on, none, "TMABOSZForm"), yy + QStringLiteral("08A módosítás"));
    addEntry(m, win("MNU_MAdo_MABadatsz", on, none, "TMABadatszForm"), QStringLiteral("Adatszolgáltatás"));
    addEntry(m, win("MNU_MAdo_MABEVadatsz", on, none, "TMABEVadatszForm"),
             QStringLiteral("EV adatszolgáltatás"));
    addEntry(m, win("MNU_MAdo_MABadatszSzakkepzesi", hid, none, "TMABadatszSzakkepzesiForm"),
             QStringLiteral("Szakképzési hozzájárulás"));

    m = addTopMenu(QStringLiteral("MNU_Segitseg"), QStringLiteral("Segítség"));
    addEntry(m, svc("MNU_Segits_Sugo", Does::Help), QStringLiteral("Súgó"));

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
    e.action->setProperty("dvAllowed", e.allowed);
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
    if ((watched == panel3_ || watched == panel4_) && event->type() == QEvent::Resize) formResize();
    return QMainWindow::eventFilter(watched, event);
}

void TFomenuForm::formResize() {
    panel4_->update();
    // The exit button keeps to the right edge of a wide window; a narrow one keeps the design place.
    const int w3 = panel3_->width();
    buttons_[5]->move(w3 - 108 > 568 ? w3 - 108 : 568, 7);
    label16_->setGeometry(0, panel3_->height() - 34, w3, 34);
    const int side = std::min(panel4_->height(), 600);
    image3_->setGeometry((panel4_->width() - side) / 2, (panel4_->height() - side) / 2, side, side);
}

}  // namespace dv
