#include "masterdata/TorzskezDolgozo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <memory>

#include "core/LegalRates.h"
#include "core/DataModule1.h"
#include "core/MasterDataCaptions.h"
#include "core/Paths.h"
#include "masterdata/ReferenceCheck.h"
#include "pickers/FieldEdit.h"
#include "masterdata/TorzskezDolgozoHozzatartozo.h"
#include "core/ValueSets.h"
#include "pickers/Kivalaszt.h"
#include "pickers/KivalasztSQL.h"
#include "pickers/VindraSearch.h"
#include "platform/db/EngineError.h"
#include "platform/prompt/Prompt.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/DesignGeometry.h"
#include "platform/ui/MaskEdit.h"
#include "platform/ui/WindowRegistry.h"

namespace dv {

namespace {

const QString kBase = QStringLiteral("Dolgozo");

enum Kind { Text, Date, Flag, Code, Named };  // Named: a code with its name beside it

struct Control {
    int page;  // 0: the top of the window
    const char* field;
    // null: the label the refusals of a stored text name the field by, kept with them (EmployeeFieldLabel)
    const char* caption;
    int kind;
    bool hidden;
};

// The window's controls page by page, in their order on the page.
const Control kControls[] = {
    // The name follows the number: a new employee's validity start stays empty, and a habit of typing
    // the name after the number would put it into a date.
    {0, "DG_TORZSSZAM", nullptr, Text, false},
    {0, "DG_NEV", nullptr, Text, false},
    {0, "DG_ERVENYKEZD", "Rekord érvényesség kezdete :", Date, false},

    {1, "DG_BELEPDAT", "Belépés dátuma :", Date, false},
    {1, "DG_ADOAZ", nullptr, Text, false},
    {1, "DG_TAJSZ", nullptr, Text, false},
    {1, "DG_UTLEVELSZ", nullptr, Text, false},
    {1, "DG_NEM", nullptr, Named, false},
    {1, "DG_LEANYKNEV", nullptr, Text, false},
    {1, "DG_ANYJANEV", nullptr, Text, false},
    {1, "DG_SZULHELY", nullptr, Text, false},
    {1, "DG_SZULDAT", "Születési dátum :", Date, false},
    {1, "DG_MHKOD", "Munkahely (F2) :", Named, false},
    {1, "DG_TITULUS", nullptr, Text, false},
    {1, "DG_ALLAMP", nullptr, Text, false},
    {1, "DG_NYUGDIJAS", "Nyugdíjas :", Flag, false},
    {1, "DG_NYUGTORZSSZ", nullptr, Text, false},
    {1, "DG_JOGIALL", "Jogi állomány :", Flag, false},
    {1, "DG_OSTERMIGSZAM", nullptr, Text, false},
    {1, "DG_CSALGAZDNYILVSZAM", nullptr, Text, false},
    {1, "DG_MEZGAZDTERMSZAM", nullptr, Text, false},
    {1, "DG_EADOTERH", "Adóterhet nem viselő járandóság (éves) :", Text, true},

    {2, "DG_FEOR", nullptr, Named, false},
    {2, "DG_MUNKAKOR", nullptr, Text, false},
    {2, "DG_BERFORM", "Bérforma (F2) :", Named, false},
    {2, "DG_ALKMIN", "Alkalm. min. (F2) :", Named, false},
    {2, "DG_ALAPBER", "Alapbér :", Text, false},
    {2, "DG_NAPIKOTORA", "Napi kötelező óra :", Text, false},
    {2, "DG_HETIKOTORA", "Heti kötelező óra :", Text, false},
    {2, "DG_MUNKAIDOKERKEZD", "Munkaidőker. kezd. :", Date, false},
    {2, "DG_MUNKAIDOKERHO", "hónap :", Text, false},
    {2, "DG_MUNKAREND", "Munkarend (F2) :", Named, false},
    {2, "DG_GYEDGYESMELLETTI", "GYED-GYES melleti (F2) :", Named, false},
    {2, "DG_ALKMINADATSZ", "Adatsz. Alk. min. (F2) :", Named, false},
    {2, "DG_FOGLJELL", "Fogl. jell. :", Text, false},
    {2, "DG_NYUGALKMIN2", nullptr, Named, false},
    {2, "DG_JSORSZADATSZ", "Jogv. sorsz. :", Text, false},
    {2, "DG_NYENYIJOGVKOD", "NYENYI jogv. kód (F2):", Named, false},
    {2, "DG_KORKEDVMKORKOD", "Korkedv. munkakör :", Text, false},
    {2, "DG_KORKEDVMKORTOL", "Tól :", Date, false},
    {2, "DG_KORKEDVMKORIG", "Ig :", Date, false},
    {2, "DG_BESOROL", "Besorolás :", Text, false},

    {3, "DG_NYUGJAR", "Nyugdíjjárulék :", Flag, false},
    {3, "DG_EGBIZJARTERM", "Eg. bizt. járulék term. :", Flag, false},
    {3, "DG_EGBIZJARPENZ", "Eg. bizt. járulék pénz :", Flag, false},
    {3, "DG_ERDEKTAGD", "Érdekképvis. tagdíj :", Flag, false},
    {3, "DG_MPJDOLG", "Munkaerő piaci jár. d. :", Flag, false},
    {3, "DG_SZHA", "SZHA :", Flag, false},
    {3, "DG_BALJAR", "EÜ szolg. jár. :", Flag, false},
    {3, "DG_VALLALKMINBER", "Vállalkozói minimálbér :", Text, false},
    {3, "DG_VALLALKJAR", "Vállalkozói járulék :", Flag, true},
    {3, "DG_EHOTETELES", "EHO tételes :", Flag, true},
    {3, "DG_MUNKADOIJAR", "Munkaerő piaci jár. f. :", Flag, true},

    {4, "DG_VAROS", nullptr, Text, false},
    {4, "DG_KOZTER", nullptr, Text, false},
    {4, "DG_KOZTERJEL", nullptr, Text, false},
    {4, "DG_HAZSZ", nullptr, Text, false},
    {4, "DG_EPULET", nullptr, Text, false},
    {4, "DG_LEPCSOHAZ", nullptr, Text, false},
    {4, "DG_EMELET", nullptr, Text, false},
    {4, "DG_AJTO", nullptr, Text, false},
    {4, "DG_HRSZ", nullptr, Text, false},
    {4, "DG_IRSZ", nullptr, Text, false},
    {4, "DG_KULFIRSZ", nullptr, Text, false},
    {4, "DG_TELSZ", nullptr, Text, false},

    {5, "DG_NAPIATL", "Napi átlag :", Text, false},
    {5, "DG_TAVDIJKORR", "Távolléti díj korr. :", Text, false},

    {6, "DG_MUNKSZAM", nullptr, Text, false},
    {6, "DG_GYUJTO", "Gyüjtő :", Text, false},

    {7, "DG_ELOSZAB", "Előző évi szabadság :", Text, false},
    {7, "DG_EVISZAB", "Tárgyévi szabadság :", Text, false},
    {7, "DG_POTSZAB", "Pótszabadság :", Text, false},
    {7, "DG_SZABKER", "Szabadság keret :", Text, false},
    {7, "DG_BETEGSZABKER", "Betegszab. keret :", Text, false},

    {8, "DG_MNYP", nullptr, Named, false},
    {8, "DG_MNYPBEDAT", "MNYP belép. dat. :", Date, false},
    {8, "DG_ELOZOMNYP", "Előző MNYP (F2) :", Code, false},
    {8, "DG_ELOZOMNYPBEDAT", "belépés dát. :", Date, false},
    {8, "DG_ELOZOMNYPKIDAT", "kilépés dát. :", Date, false},
    {8, "DG_MNYPAZON", nullptr, Text, false},
    {8, "DG_MNYPFORGKOD", "MNYP forg. kód (F2) :", Named, false},
    {8, "DG_MNYPJOGVKOD", "MNYP jogv. kód (F2) :", Named, false},
    {8, "DG_TAJKIEGKOD", "TAJ kieg. kód (F2) :", Named, false},
    {8, "DG_MNYPDOLKIEG", "MNYP dolg. kieg. :", Text, true},
    {8, "DG_MNYPVALKIEG", "MNYP váll. kieg. :", Text, true},
    {8, "DG_ERDKEPV", nullptr, Text, false},
    {8, "DG_ONKEPTTAGS", nullptr, Text, false},
    {8, "DG_ONKPTTAGS", nullptr, Text, false},

    {9, "DG_KTGHANYAD", "Költséghányad [%] :", Text, false},
    {9, "DG_KTGNYIL", nullptr, Text, false},
    {9, "DG_KTGKULF", "Külf. kik. :", Text, false},
    {9, "DG_EVA", "EVA alany :", Flag, false},
    {9, "DG_OKPKIEG1", "ÖKP kieg. egy munk. :", Flag, false},
    {9, "DG_PIACIERT", "Vállalt járulékalap :", Text, false},
    {9, "DG_TARSASZ", nullptr, Text, false},
    {9, "DG_TARSNEV", nullptr, Text, false},
    {9, "DG_MADOMEGALL", "Munkáltatói adómegáll.:", Flag, false},
    {9, "DG_ADOMOD", "Adóhatósági adómegáll.:", Flag, false},
    {9, "DG_EHOLEV", "EHO %-os levonás :", Flag, false},
    {9, "DG_EKHOERTHAT", "EKHO értékhatár :", Text, false},
    {9, "DG_EKHOVALTELJ", "EKHO-val teljesít :", Flag, false},
    {9, "DG_MEGJEGYZES", "Megjegyzés :", Text, false},
    {9, "DG_JARALAP", "Vállalt járulékalap :", Text, true},
    {9, "DG_KEZDOEV", "Kezdő egyéni vállalk. :", Flag, true},
    {9, "DG_KULONADO", "Különadó nyilatkozat :", Flag, true},
    {9, "DG_VKMEGOSZT", "Végkielégítés megoszt.:", Flag, true},
    {9, "DG_KEDVJAR", "Kedv. jár. kód :", Text, true},
    {9, "DG_MASJOV", "Más jövedelem :", Text, true},
    {9, "DG_KORHATELOTTELLAT", "Korhatár előtti ell. (F2) : ", Named, true},
    {9, "DG_TV1", "TV1 :", Flag, true},
    {9, "DG_TV2", "TV2 :", Flag, true},
    {9, "DG_TV3", "TV3 :", Flag, true},
    {9, "DG_TV4", "TV4 :", Flag, true},
    {9, "DG_TV5", "TV5 :", Flag, true},

    {10, "DG_GYERMSZAM", "Gyermekek száma :", Text, false},
    {10, "DG_BESZAMGYERM", "Beszámító gyermekek :", Text, false},
    {10, "DG_CSALKEDV", "Családi kedvezmény :", Text, false},
    {10, "DG_CSALKEDVSZAM", "Számított érték :", Text, false},
    {10, "DG_CSJARKEDVERV", "Családi járulékkedv. :", Flag, false},
    {10, "DG_ELSOHAZASOSSZ", "Első házas kedv. össz.:", Text, false},
    {10, "DG_ELSOHAZASVEGE", "Első házas kedv. vége:", Date, false},
    {10, "DG_FOGYKEDV", "Fogyatékos kedv. :", Flag, false},
    {10, "DG_FOGYKEZD", "Fogyatékosság kezd. :", Date, false},
    {10, "DG_FOGYVEG", "Fogyatékosság vége :", Date, false},
    {10, "DG_JOVNYIL", "Éves jövedelem nyil. :", Flag, false},
    {10, "DG_ADOJVI", "Adójóváírás igény :", Flag, true},
    {10, "DG_KIEGADOJVI", "Kiegészítő adójóváírás igény :", Flag, true},

    {11, "DG_GYGONDKEDV", "Gyermekgond. kedv. :", Flag, false},
    {11, "DG_KOZFOGL", "Közfoglalkoztatott :", Flag, false},
    {11, "DG_MEZGAZDKEDV", "Mezőgazdasági kedv. :", Flag, false},
    {11, "DG_SZAKKEPZETLEN", "Szakképzetlen :", Flag, false},
    {11, "DG_IDOSKORU", "55 év felett/25 év alatt :", Flag, false},
    {11, "DG_PKEZDO", "Pályakezdő 25 év alatt :", Flag, false},
    {11, "DG_PKEZDOKEZD", "kezdete :", Date, false},
    {11, "DG_PKEZDOVALT", "váltás :", Date, false},
    {11, "DG_PKEZDOVEG", "vége :", Date, false},
    {11, "DG_ALLASKER", "Álláskereső :", Flag, false},
    {11, "DG_ALLASKERKEZD", "kezdete :", Date, false},
    {11, "DG_ALLASKERVALT", "váltás :", Date, false},
    {11, "DG_ALLASKERVEG", "vége :", Date, false},
    {11, "DG_GYESUTAN", "GYES/GYED után :", Flag, false},
    {11, "DG_GYESUTANKEZD", "kezdete :", Date, false},
    {11, "DG_GYESUTANVALT", "váltás :", Date, false},
    {11, "DG_GYESUTANVEG", "vége :", Date, false},
    {11, "DG_SZABADVALL", "Szabad váll. zóna :", Flag, false},
    {11, "DG_SZABADVALLKEZD", "kezdete :", Date, false},
    {11, "DG_SZABADVALLVALT", "váltás :", Date, false},
    {11, "DG_SZABADVALLVEG", "vége :", Date, false},
    {11, "DG_REHAB", "Rehab :", Flag, false},
    {11, "DG_REHABKEZD", "kezdete :", Date, false},
    {11, "DG_REHABVEG", "vége :", Date, false},
    {11, "DG_TSTR1", "Kutatói :", Flag, false},
    {11, "DG_TSTR2", "Doktorjelölt :", Flag, false},
    {11, "DG_VEGZDAT", "Felsőfokú végz. dát. :", Date, true},
    {11, "DG_STARTKEZD", "Startkártya érv. kezd. :", Date, true},
    {11, "DG_STARTVALT", "Startkártya váltás :", Date, true},
    {11, "DG_STARTVEG", "Startkártya érv. vége :", Date, true},
    {11, "DG_STARTNORMAL", "Normál :", Flag, true},
    {11, "DG_STARTPLUSZ", "Plusz :", Flag, true},
    {11, "DG_STARTEXTRA", "Extra :", Flag, true},
    {11, "DG_STARTBONUS", "Bónusz :", Flag, true},

    {12, "DG_KILEPDAT", "Kilépés dátuma :", Date, false},
    {12, "DG_MEGSZMOD", nullptr, Text, false},
    {12, "DG_ATLAGKER", "MPJ alap összege :", Text, false},
    {12, "DG_ATLAGKEZD", "Kezdete :", Date, false},
    {12, "DG_ATLAGHONAP", "Hónapok :", Text, false},
    {12, "DG_UTMUNKAKOR", nullptr, Text, false},
    {12, "DG_REHABKIEG", "Rehabilitációs kieg. :", Text, false},
    {12, "DG_VEGKIHOTV", "Végki. hónapsz. TV-i :", Text, false},
    {12, "DG_VEGKIHOTVFEL", "Végki. hónap TV felett :", Text, true},
    {12, "DG_FELMIDOKEZD", "Felmentési idő kezd. :", Date, false},
    {12, "DG_FELMIDOVEG", "Felmentési idő vége :", Date, false},
    {12, "DG_VEGKIKEZD", "Végkielégítés kezdete :", Date, false},
    {12, "DG_VEGKIVEG", "Végkielégítés vége :", Date, false},
    {12, "DG_UTMUNKNAP", "Utolsó munkanap :", Date, false},
};

const char* const kPageCaptions[] = {"Személyi adatok", "Munkaszerződési adatok", "Kötelezettségek",
                                     "Elérhetőség",     "Bérezés",                "Bérfeladás",
                                     "Szabadság keret", "Tagságok",               "Nyilatkozatok",
                                     "Kedvezmények",    "SZHA kedv.",             "Kilépés"};

// Enter in the field carrying a tag shows the page of that tag and focuses its first field.
struct PageJump {
    int tag;
    const char* carrier;
    const char* first;
};
const PageJump kJumps[] = {
    {1, "DG_NEV", "DG_BELEPDAT"},           {2, "DG_MEZGAZDTERMSZAM", "DG_FEOR"},
    {3, "DG_BESOROL", "DG_NYUGJAR"},        {4, "DG_VALLALKMINBER", "DG_VAROS"},
    {5, "DG_TELSZ", "DG_NAPIATL"},          {6, "DG_TAVDIJKORR", "DG_MUNKSZAM"},
    {7, "DG_GYUJTO", "DG_ELOSZAB"},         {8, "DG_BETEGSZABKER", "DG_MNYP"},
    {9, "DG_ONKPTTAGS", "DG_KTGHANYAD"},    {10, "DG_MEGJEGYZES", "DG_GYERMSZAM"},
    {11, "DG_JOVNYIL", "DG_GYGONDKEDV"},    {12, "DG_SZABADVALLVEG", "DG_KILEPDAT"},
    {13, "DG_UTMUNKNAP", nullptr},
};

// The payroll columns of F4 and "Számfejtések lekérdezése".
const QStringList kPayrollFields = {"SF_DGTORZSSZAM", "SF_DGNEV",     "SF_HONAP",   "SF_KIFIZDAT", "SF_JCKOD",
                                    "SF_JCNEV",       "SF_OSSZEG",    "SF_SZAZALEK", "SF_EHOSZAZLEV", "SF_ADOALAP",
                                    "SF_JARALAP",     "SF_NAP",       "SF_ORA",     "SF_TOL",      "SF_IG",
                                    "SF_MHKOD",       "SF_MUNKSZAM",  "SF_GYUJTO",  "SF_SZAMLA"};
const QStringList kPayrollLabels = {"Törzsszám", "Név",        "Hónap",    "Kifizetés dátuma", "Jogcím kód",
                                    "Jogcím név", "Összeg",    "Százalék", "EHO száz. lev.",   "Adóalap",
                                    "Járulékalap", "Nap",      "Óra",      "Tól",              "Ig",
                                    "Munkahely", "Munkaszám",  "Gyűjtő",   "Számla"};

const QStringList kSearchFields = {
    "DG_TORZSSZAM", "DG_ADOAZ",      "DG_NEV",        "DG_LEANYKNEV",     "DG_BELEPDAT",   "DG_MHKOD",
    "DG_FEOR",      "DG_NAPIKOTORA", "DG_MUNKAKOR",   "DG_SZULHELY",      "DG_SZULDAT",    "DG_ANYJANEV",
    "DG_TAJSZ",     "DG_BERFORM",    "DG_ALAPBER",    "DG_VAROS",         "DG_KOZTER",     "DG_KOZTERJEL",
    "DG_HAZSZ",     "DG_EPULET",     "DG_LEPCSOHAZ",  "DG_EMELET",        "DG_AJTO",       "DG_HRSZ",
    "DG_IRSZ",      "DG_KULFIRSZ",   "DG_GYERMSZAM",  "DG_BESZAMGYERM",   "DG_CSALKEDV",   "DG_CSJARKEDVERV",
    "DG_ELOSZAB",   "DG_EVISZAB",    "DG_POTSZAB",    "DG_SZABKER",       "DG_BETEGSZABKER", "DG_SZAKKEPZETLEN",
    "DG_IDOSKORU",  "DG_PKEZDO",     "DG_PKEZDOKEZD", "DG_PKEZDOVALT",    "DG_PKEZDOVEG",  "DG_REHAB",
    "DG_REHABKEZD", "DG_REHABVEG"};
const QStringList kSearchLabels = {
    "Törzsszám", "Adóazonosító jel", "Dolgozó neve", "Születési név", "Belépés dátuma", "Munkahely", "FEOR",
    "Napi kötelező óra", "Munkakör", "Születési hely", "Születési dátum", "Anyja neve", "TAJ szám", "Bérforma",
    "Alapbér", "Város", "Közterület", "Közterület jellege", "Házszám", "Épület", "Lépcsőház", "Emelet", "Ajtó",
    "HRSZ", "Irányítószám", "Külföldi irányítószám", "Gyermekek száma", "Beszámító gyermekek",
    "Családi kedvezmény", "Családi járulékkedv.", "Előző évi szabadság", "Tárgyévi szabadság", "Pótszabadság",
    "Szabadság keret", "Betegszab. keret", "Szakképzetlen", "55 év felett/25 év alatt", "Pályakezdő 25 év alatt",
    "Pályakezdő kezdete", "Pályakezdő váltás", "Pályakezdő vége", "Rehab", "Rehab. kezd.", "Rehab. vége"};

const QStringList kHolidayFields = {"DG_ELOSZAB", "DG_EVISZAB", "DG_POTSZAB"};

int Year() {
    return ProcessingYear().toInt();
}

// The dependants window shows the dependants of the employee the employee window stands on.
bool IsDependantOf(DataSet& dependant, DataSet& employees) {
    return dependant.fieldByName(QStringLiteral("HT_DGTORZSSZAM")).asString() ==
           employees.fieldByName(QStringLiteral("DG_TORZSSZAM")).asString();
}

}  // namespace

TTorzskezDolgozoForm::TTorzskezDolgozoForm(TDM1& dm, QWidget* owner) : MasterDataForm(owner), dm_(dm) {
    setObjectName(QStringLiteral("TorzskezDolgozoForm"));
    setWindowTitle(QStringLiteral("Törzskezelés/Dolgozó"));
    TableNyitZar(0);
    setDataSet(&dm_.TableDolgozo);
    buildControls();

    QList<QWidget*> required;
    for (const QString& f : EmployeeFieldsRequiredForSave())
        required << control(f);
    setRequiredFields(required);
    setKeyFields({control(QStringLiteral("DG_TORZSSZAM"))});
    setAddFocus(control(QStringLiteral("DG_TORZSSZAM")));
    setModifyFocus(control(QStringLiteral("DG_NEV")));
    // The pair follows every keystroke, so that Tab from a filled TAJ number skips the passport field on
    // every record (the first of a company too) and the enabled state is the shown record's.
    for (const char* f : {"DG_TAJSZ", "DG_UTLEVELSZ"})
        connect(edit(QString::fromLatin1(f)), &QLineEdit::textChanged, this, [this] { TajPassportExclusive(); });
    dm_.TableDolgozo.first();
    startBrowsing();
    if (tableEmpty()) DBCheckBoxBeallit();
}

TTorzskezDolgozoForm::~TTorzskezDolgozoForm() {
    unbindAll();
    TableNyitZar(1);
}

void TTorzskezDolgozoForm::buildControls() {
    // A screen narrower than the window's design (a 640-pixel one) gets the fields one below the other,
    // scrolled up and down, never sideways.
    const bool narrow = ScreenWorkArea(this).width() < DesignWidth(1160);
    auto* outer = new QVBoxLayout(this);
    auto* top = new QWidget(this);
    top->setObjectName(QStringLiteral("Panel2"));
    auto* topGrid = new QGridLayout(top);
    topGrid->setContentsMargins(4, 4, 4, 4);
    outer->addWidget(top);

    pages_ = new QTabWidget(this);
    pages_->setObjectName(QStringLiteral("PageControl1"));
    outer->addWidget(pages_, 1);
    if (narrow) {
        // Twelve page tabs cannot stand whole in one row there: the page is chosen from a list instead.
        auto* chooser = new QComboBox(this);
        chooser->setObjectName(QStringLiteral("PageList"));
        for (const char* caption : kPageCaptions) chooser->addItem(QString::fromUtf8(caption));
        pages_->tabBar()->hide();
        // The pages take the keyboard through the list: the page control would hand its focus to the
        // hidden tabs, and Tab would stay in the list.
        pages_->setFocusPolicy(Qt::NoFocus);
        outer->insertWidget(outer->indexOf(pages_), chooser);
        connect(chooser, &QComboBox::activated, pages_, &QTabWidget::setCurrentIndex);
        connect(pages_, &QTabWidget::currentChanged, chooser, &QComboBox::setCurrentIndex);
    }
    std::vector<QWidget*> pageWidgets{top};
    for (int i = 0; i < 12; ++i) {
        auto* page = new QWidget;
        page->setObjectName(QStringLiteral("TabSheet%1").arg(i + 1));
        new QGridLayout(page);
        pages_->addTab(page, QString::fromUtf8(kPageCaptions[i]));
        pageWidgets.push_back(page);
    }
    // Pages with many fields show them in two columns.
    std::vector<int> visibleCount(13, 0);
    for (const Control& c : kControls)
        if (!c.hidden) ++visibleCount[c.page];
    std::vector<int> placed(13, 0);
    for (const Control& c : kControls) {
        QWidget* page = pageWidgets[c.page];
        const QString label = c.caption ? QString::fromUtf8(c.caption) : EmployeeFieldLabel(QString::fromLatin1(c.field));
        QWidget* w = addControl(page, QString::fromLatin1(c.field), label, c.kind, c.hidden);
        if (c.hidden) continue;
        auto* grid = static_cast<QGridLayout*>(page->layout());
        const int perColumn = c.page == 0 ? (narrow ? 99 : 1)
                                          : (visibleCount[c.page] > 12 && !narrow ? (visibleCount[c.page] + 1) / 2 : 99);
        const int n = placed[c.page]++;
        const int row = n % perColumn;
        const int column = (n / perColumn) * 3;
        auto* caption = new QLabel(label, page);
        caption->setObjectName(QStringLiteral("Caption_") + QString::fromLatin1(c.field));
        grid->addWidget(caption, row, column);
        grid->addWidget(w, row, column + 1);
        if (QLabel* name = labels_.value(QString::fromLatin1(c.field))) grid->addWidget(name, row, column + 2);
    }
    for (int i = 1; i <= 12; ++i) {
        auto* grid = static_cast<QGridLayout*>(pageWidgets[i]->layout());
        grid->setRowStretch(grid->rowCount(), 1);
        grid->setColumnStretch(grid->columnCount(), 1);
    }
    // How the year's leave and sick leave are counted, under the leave fields, the page's whole width.
    {
        auto* grid = static_cast<QGridLayout*>(pageWidgets[7]->layout());
        auto* counts = new QWidget(pageWidgets[7]);
        auto* rows = new QVBoxLayout(counts);
        rows->setContentsMargins(0, 0, 0, 0);
        for (auto [label, name] : {std::pair{&leaveCount_, "LeaveCount"}, {&sickLeaveCount_, "SickLeaveCount"}}) {
            *label = new QLabel(counts);
            (*label)->setObjectName(QString::fromLatin1(name));
            (*label)->setWordWrap(true);
            (*label)->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            rows->addWidget(*label);
        }
        rows->addStretch(1);
        // Below the page's fields, in the row that takes the page's spare height.
        grid->addWidget(counts, placed[7], 0, 1, -1);
    }

    // The further buttons, then the pattern's panel.
    auto* extras = new QWidget(this);
    extras->setObjectName(QStringLiteral("Panel3"));
    auto* extraRow = new QGridLayout(extras);
    extraRow->setContentsMargins(4, 0, 4, 0);
    const int extrasPerRow = narrow ? 3 : 8;
    struct Extra {
        int number;
        const char* caption;
        bool hidden;
    };
    const Extra buttons[] = {{12, "Számfejtések lekérdezése", false}, {16, "Előzmények", false},
                             {19, "Hozzátartozók", false},            {13, "Nyilvántartásba vétel", false},
                             {14, "Törzslap", false},                 {15, "Egys. Munkaügyi Nyilvántart.", true},
                             {17, "Csoportos FEOR csere", true},      {18, "Csoportos MNYP kiléptetés", true}};
    for (const Extra& e : buttons) {
        auto* b = new QPushButton(QString::fromUtf8(e.caption), extras);
        b->setObjectName(QStringLiteral("BitBtn%1").arg(e.number));
        b->setAutoDefault(true);
        if (e.hidden) b->hide();
        const int i = static_cast<int>(&e - buttons);
        extraRow->addWidget(b, i / extrasPerRow, i % extrasPerRow);
        extra_[e.number] = b;
    }
    extraRow->setColumnStretch(extrasPerRow, 1);
    connect(extra_[12], &QPushButton::clicked, this, [this] { BitBtn12Click(); });
    connect(extra_[13], &QPushButton::clicked, this, [this] { BitBtn13Click(); });
    connect(extra_[14], &QPushButton::clicked, this, [this] { BitBtn14Click(); });
    connect(extra_[15], &QPushButton::clicked, this, [this] { BitBtn15Click(); });
    connect(extra_[16], &QPushButton::clicked, this, [this] { BitBtn16Click(); });
    connect(extra_[19], &QPushButton::clicked, this, [this] { BitBtn19Click(); });
    // "Csoportos FEOR csere" and "Csoportos MNYP kiléptetés" are hidden and do nothing.
    outer->addWidget(extras);
    // The note naming the empty required fields stays in sight with the buttons, also where the window
    // scrolls on a small screen.
    auto* footer = new QWidget(this);
    footer->setObjectName(QStringLiteral("Footer"));
    auto* footerRows = new QVBoxLayout(footer);
    footerRows->setContentsMargins(0, 0, 0, 0);
    footerRows->addWidget(createRequiredNote(footer));
    footerRows->addWidget(createButtonPanel(footer));
    outer->addWidget(footer);
    setKeptInSight(footer);
    setCancelButton(button(9));
    // A click into a code field brings up its list, as F2 does.
    setClickOpensPickList(true);

    for (const PageJump& j : kJumps)
        control(QString::fromLatin1(j.carrier))->setProperty("Tag", j.tag);
    ResizeToDesign(this, 1160, 620);
}

QWidget* TTorzskezDolgozoForm::addControl(QWidget* page, const QString& field, const QString& caption, int kind,
                                          bool hidden) {
    QWidget* w = nullptr;
    if (kind == Flag) {
        auto* box = new QCheckBox(page);
        box->setObjectName(field);
        box->setToolTip(caption);
        bindFlag(box, field);
        connect(box, &QCheckBox::clicked, this, [this, box] {
            if (EditMode() == Modifying) RogzitesMehetVizs();
            if (box->objectName() == QLatin1String("DG_NYUGDIJAS") && EditMode() != Browsing) {
                QWidget* number = control(QStringLiteral("DG_NYUGTORZSSZ"));
                number->setEnabled(box->isChecked());
                if (!box->isChecked()) setField(QStringLiteral("DG_NYUGTORZSSZ"), QVariant());
            }
        });
        w = box;
    } else if (kind == Date) {
        auto* date = new DateEdit(page);
        date->setObjectName(field);
        date->setUpperBound(EncodeDate(2030, 12, 31));
        bindEdit(date, field);
        if (field == QLatin1String("DG_KILEPDAT")) date->setCheckOnExit(false);
        connect(date, &DateEdit::exitChecked, this, [this, date] { dateExit(date); });
        w = date;
    } else {
        ValueLineEdit* e = MakeFieldEdit(kBase, field, page);
        if (kHolidayFields.contains(field) || field == QLatin1String("DG_SZABKER") ||
            field == QLatin1String("DG_BETEGSZABKER"))
            e->setMaxLength(2);
        bindEdit(e, field);
        if (kind == Code || kind == Named) setCodeField(e);
        if (field == QLatin1String("DG_CSALKEDVSZAM")) e->setReadOnly(true);
        w = e;
    }
    if (kind == Named) {
        auto* name = new QLabel(page);
        name->setObjectName(QStringLiteral("Label_") + field);
        name->setMinimumWidth(DesignWidth(160));
        labels_.insert(field, name);
        if (hidden) name->hide();
        setCodeName(w, name, [this, field](const QString& code) { return codeName(field, code); });
    }
    w->setToolTip(caption);
    if (hidden) w->hide();
    controls_.insert(field, w);
    return w;
}

void TTorzskezDolgozoForm::TableNyitZar(int mode) {
    if (mode == 0) {
        dm_.TableErtekkeszlet.open();
        dm_.TableNyugP.open();
        dm_.TableMhely.setReadOnly(true);
        dm_.TableMhely.open();
        dm_.TableFEOR.open();
        dm_.TableDolgozo.open();
        dm_.TableRJogcim.open();
        dm_.TableDolgRegi.open();
        return;
    }
    Table& employees = dm_.TableDolgozo;
    if (employees.active() &&
        (employees.state() == DataSetState::Edit || employees.state() == DataSetState::Insert))
        employees.cancel();
    dm_.TableDolgRegi.close();
    dm_.TableRJogcim.close();
    dm_.TableJogcim.close();
    employees.close();
    dm_.TableFEOR.close();
    dm_.TableMhely.close();
    dm_.TableMhely.setReadOnly(false);
    dm_.TableNyugP.close();
    dm_.TableErtekkeszlet.close();
}

QWidget* TTorzskezDolgozoForm::control(const QString& field) const {
    return controls_.value(field);
}

ValueLineEdit* TTorzskezDolgozoForm::edit(const QString& field) const {
    return qobject_cast<ValueLineEdit*>(control(field));
}

QLabel* TTorzskezDolgozoForm::nameLabel(const QString& field) const {
    return labels_.value(field);
}

QPushButton* TTorzskezDolgozoForm::extraButton(int number) const {
    return number >= 0 && number < 20 ? extra_[number] : nullptr;
}

QString TTorzskezDolgozoForm::text(const QString& field) const {
    if (auto* e = edit(field)) return e->valueText().trimmed();
    return QString();
}

void TTorzskezDolgozoForm::setField(const QString& field, const QVariant& value) {
    Table& t = dm_.TableDolgozo;
    if (t.state() != DataSetState::Edit && t.state() != DataSetState::Insert) return;
    t.fieldByName(field).setValue(value);
}

QString TTorzskezDolgozoForm::codeName(const QString& field, const QString& code) {
    if (code.isEmpty()) return QString();
    auto look = [&](Table& t, const char* key, const char* result) -> QString {
        if (!t.active()) return QString();
        const QVariant v = t.lookup(QString::fromLatin1(key), {code}, QString::fromLatin1(result));
        return v.isNull() ? QString() : v.toString();
    };
    if (field == QLatin1String("DG_MHKOD")) return look(dm_.TableMhely, "MH_KOD", "MH_NEV");
    if (field == QLatin1String("DG_FEOR")) return look(dm_.TableFEOR, "FE_KOD", "FE_NEV");
    if (field == QLatin1String("DG_MNYP") || field == QLatin1String("DG_ELOZOMNYP"))
        return look(dm_.TableNyugP, "NP_KOD", "NP_NEV");
    const QString type = ValueSetTypeOf(field);
    if (type.isEmpty() || !dm_.TableErtekkeszlet.active()) return QString();
    return ValueSets(dm_.TableErtekkeszlet.database(), dm_.TableErtekkeszlet.tableName()).codeNameOrEmpty(type, code);
}

void TTorzskezDolgozoForm::Frissit() {
    for (auto it = labels_.begin(); it != labels_.end(); ++it)
        it.value()->setText(codeName(it.key(), text(it.key())));
    if (EditMode() != Browsing) {
        // A FEOR code found in the occupation list gives the job title its name; a code the list does
        // not hold (the list may well be empty) leaves the title the user typed.
        const QString job = codeName(QStringLiteral("DG_FEOR"), text(QStringLiteral("DG_FEOR")));
        if (!job.isEmpty() && dm_.TableDolgozo.fieldByName(QStringLiteral("DG_MUNKAKOR")).asString() != job)
            setField(QStringLiteral("DG_MUNKAKOR"), job);
    }
    TajPassportExclusive();
    updateDependantsButton();
    showYearLeave();
}

void TTorzskezDolgozoForm::LabelTorol() {
    for (const char* f : {"DG_MHKOD", "DG_BERFORM", "DG_ALKMIN", "DG_ALKMINADATSZ", "DG_MNYP", "DG_MNYPFORGKOD",
                          "DG_MNYPJOGVKOD", "DG_TAJKIEGKOD", "DG_NYUGALKMIN2"})
        nameLabel(QString::fromLatin1(f))->clear();
}

void TTorzskezDolgozoForm::TajPassportExclusive() {
    QWidget* taj = control(QStringLiteral("DG_TAJSZ"));
    QWidget* passport = control(QStringLiteral("DG_UTLEVELSZ"));
    const bool hasTaj = !text(QStringLiteral("DG_TAJSZ")).isEmpty();
    const bool hasPassport = !text(QStringLiteral("DG_UTLEVELSZ")).isEmpty();
    auto setBoth = [this](QWidget* w, const char* field, bool on) {
        w->setEnabled(on);
        if (QWidget* c = findChild<QWidget*>(QStringLiteral("Caption_") + QString::fromLatin1(field)))
            c->setEnabled(on);
    };
    // A field that holds a text stays enabled, so that a value is never greyed where the clerk cannot
    // clear it; an empty one greys while the other holds a text.
    setBoth(passport, "DG_UTLEVELSZ", !hasTaj || hasPassport);
    setBoth(taj, "DG_TAJSZ", !hasPassport || hasTaj);
}

int TTorzskezDolgozoForm::SzabadsagSzam() {
    return HolidayDaysByBirthDate(dm_.TableDolgozo.fieldByName(QStringLiteral("DG_SZULDAT")).asDateTime(), Year());
}

namespace {

DateTime DayOf(const Field& f) {
    return f.isNull() ? DateTime(0) : f.asDateTime();
}

EmploymentPeriod EditedEmployment(Table& t) {
    return {DayOf(t.fieldByName(QStringLiteral("DG_BELEPDAT"))),
            DayOf(t.fieldByName(QStringLiteral("DG_KILEPDAT")))};
}

}  // namespace

std::optional<std::vector<EmploymentPeriod>> TTorzskezDolgozoForm::currentEmployments(QString& failure) {
    Table& t = dm_.TableDolgozo;
    const EmploymentPeriod edited = EditedEmployment(t);
    std::vector<EmploymentPeriod> copies;
    if (edited.entry != 0) {
        // The employments kept in the change history (a re-hire's earlier one) count too; a new record
        // has none, whatever number is typed for it.
        if (EditMode() != Adding) {
            try {
                copies = EmploymentPeriods::Read(t, t.fieldByName(QStringLiteral("DG_TORZSSZAM")).asString())
                             .all();
            } catch (const EngineError& e) {
                failure = e.message();
                return std::nullopt;
            }
        }
        copies.push_back(edited);
    }
    return copies.empty() ? std::vector<EmploymentPeriod>() : EmploymentPeriods(copies).all();
}

void TTorzskezDolgozoForm::showYearLeave() {
    if (!leaveCount_) return;
    if (!dm_.TableDolgozo.active() || (EditMode() == Browsing && tableEmpty())) {
        leaveCount_->clear();
        sickLeaveCount_->clear();
        return;
    }
    QString failure;
    const std::optional<std::vector<EmploymentPeriod>> employments = currentEmployments(failure);
    leaveCount_->setText(employments
                             ? YearLeaveText(LeaveOfYear(SzabadsagSzam(), *employments, Year()), Year())
                             : QStringLiteral("A javasolt tárgyévi szabadság nem számítható ki: ") + failure);
    if (!employments) {
        sickLeaveCount_->setText(QStringLiteral("A javasolt betegszabadság nem számítható ki: ") + failure);
        return;
    }
    const YearLeave sickLeave = SickLeaveOfYear(*employments, Year());
    QString sickText = SickLeaveText(sickLeave, Year());
    // A stored figure other than the proposal is named: one the clerk typed, or a re-hire's parts added
    // up when they were still proposed so.
    const Field& stored = dm_.TableDolgozo.fieldByName(QStringLiteral("DG_BETEGSZABKER"));
    if (EditMode() == Browsing && !stored.isNull() && stored.asFloat() != sickLeave.days)
        sickText += QStringLiteral(" A „Betegszab. keret” mezőben most %1 nap áll.")
                        .arg(QString::number(stored.asFloat()));
    sickLeaveCount_->setText(sickText);
}

void TTorzskezDolgozoForm::proposeYearLeave() {
    Table& t = dm_.TableDolgozo;
    if (t.state() != DataSetState::Edit && t.state() != DataSetState::Insert) return;
    leaveDatesSeen_ = EditedEmployment(t);
    QString failure;
    const std::optional<std::vector<EmploymentPeriod>> employments = currentEmployments(failure);
    if (!employments) {
        // Nothing is proposed from employments that could not be read.
        ShowError(QStringLiteral("A javasolt tárgyévi szabadság és betegszabadság nem számítható ki, a mezők nem "
                                 "változtak:\n") +
                      failure,
                  QStringLiteral("Üzenetkezelő"));
        showYearLeave();
        return;
    }
    proposeHoliday(LeaveOfYear(SzabadsagSzam(), *employments, Year()));
    // The sick leave follows the dates whatever the leave does.
    proposeSickLeave(SickLeaveOfYear(*employments, Year()));
    showYearLeave();
}

void TTorzskezDolgozoForm::proposeHoliday(const YearLeave& leave) {
    Table& t = dm_.TableDolgozo;
    const Field& thisYear = t.fieldByName(QStringLiteral("DG_EVISZAB"));
    const bool had = !thisYear.isNull();
    const double was = had ? thisYear.asFloat() : 0.0;
    if (had && was == leave.days) return;
    setField(QStringLiteral("DG_EVISZAB"), double(leave.days));
    setField(QStringLiteral("DG_SZABKER"), HolidayTotal(t.fieldByName(QStringLiteral("DG_ELOSZAB")).value(),
                                                        t.fieldByName(QStringLiteral("DG_EVISZAB")).value(),
                                                        t.fieldByName(QStringLiteral("DG_POTSZAB")).value()));
    showYearLeave();
    // A stored record's figure changes from a page the clerk may not have in sight: he is told.
    if (EditMode() == Modifying && had)
        ShowMessage(QStringLiteral(
                        "A „Tárgyévi szabadság” %1 napról %2 napra változott a munkaviszony dátumai "
                        "szerint, a „Szabadság keret” %3 nap.\n\n%4\n\nMás érték a „Szabadság keret” lapon "
                        "adható meg.")
                        .arg(QString::number(was), QString::number(leave.days),
                             QString::number(t.fieldByName(QStringLiteral("DG_SZABKER")).asFloat()),
                             YearLeaveText(leave, Year())));
}

void TTorzskezDolgozoForm::proposeSickLeave(const YearLeave& sickLeave) {
    Table& t = dm_.TableDolgozo;
    const Field& allowance = t.fieldByName(QStringLiteral("DG_BETEGSZABKER"));
    const bool had = !allowance.isNull();
    const double was = had ? allowance.asFloat() : 0.0;
    if (had && was == sickLeave.days) return;
    setField(QStringLiteral("DG_BETEGSZABKER"), double(sickLeave.days));
    showYearLeave();
    if (EditMode() == Modifying && had)
        ShowMessage(QStringLiteral("A „Betegszab. keret” %1 napról %2 napra változott a munkaviszony dátumai "
                                   "szerint.\n\n%3\n\nMás érték a „Szabadság keret” lapon adható meg.")
                        .arg(QString::number(was), QString::number(sickLeave.days), SickLeaveText(sickLeave, Year())));
}

void TTorzskezDolgozoForm::employmentDateLeft() {
    // A date left as it was proposes nothing, so a figure the clerk typed stays; nor does an entry after
    // the exit, as a re-hire's new entry stands until the old exit is cleared.
    const EmploymentPeriod edited = EditedEmployment(dm_.TableDolgozo);
    if (edited.exit != 0 && edited.entry > edited.exit) return;
    if (edited != leaveDatesSeen_) proposeYearLeave();
}

bool TTorzskezDolgozoForm::CsalkedvSzam(double& result) {
    Table& t = dm_.TableDolgozo;
    const ValueSets sets(dm_.TableErtekkeszlet.database(), dm_.TableErtekkeszlet.tableName());
    const FamilyAllowance a = FamilyAllowanceOf(t, [&](const QString& key) { return sets.settingNumber(key); });
    if (!a.ok) {
        ShowError(QStringLiteral("Hiányzik az értékkészletből a családi kedvezmény összege (0 / %1)!")
                      .arg(a.missingKey),
                  QStringLiteral("Üzenetkezelő"));
        return false;
    }
    result = a.amount;
    return true;
}

void TTorzskezDolgozoForm::DBCheckBoxBeallit() {
    if (EditMode() == Browsing) {
        for (QCheckBox* box : findChildren<QCheckBox*>())
            if (box->property("FieldName").isValid()) box->setChecked(false);
        return;
    }
    SetYesNoDefaults(dm_.TableDolgozo);
}

bool TTorzskezDolgozoForm::saveAllowed() const {
    for (const QString& f : EmployeeFieldsRequiredForSave())
        if (trimmedValue(control(f)).isEmpty()) return false;
    return true;
}

void TTorzskezDolgozoForm::RogzitesMehetVizs() {
    button(11)->setEnabled(saveAllowed());
    showRequiredEmpty();
}

QString TTorzskezDolgozoForm::requiredCaption(QWidget* field) const {
    const QString caption = MasterDataForm::requiredCaption(field);
    for (int i = 0; i < pages_->count(); ++i)
        if (pages_->widget(i)->isAncestorOf(field))
            return QStringLiteral("%1 (%2)").arg(caption, pages_->tabText(i));
    return caption;
}

bool TTorzskezDolgozoForm::canAdd() {
    if (dm_.TableMhely.isEmpty()) {
        ShowMessage(NoWorkplaceText());
        return false;
    }
    return true;
}

void TTorzskezDolgozoForm::newRecordDefaults() {
    LabelTorol();
    control(QStringLiteral("DG_NYUGTORZSSZ"))->setEnabled(false);
    NewEmployeeDefaults(dm_.TableDolgozo, Year(), FromQDate(QDate::currentDate()));
}

void TTorzskezDolgozoForm::editingStarted() {
    for (int n : {12, 13, 14, 15, 16, 17, 18, 19})
        extra_[n]->setEnabled(false);
    for (int i = 0; i < pages_->count(); ++i)
        pages_->widget(i)->setEnabled(true);
    pages_->setCurrentIndex(0);
    leaveDatesSeen_ = EditMode() == Modifying ? EditedEmployment(dm_.TableDolgozo) : EmploymentPeriod{};
    if (EditMode() == Modifying) {
        const bool pensioner = text(QStringLiteral("DG_NYUGDIJAS")) == QLatin1String("I") ||
                               qobject_cast<QCheckBox*>(control(QStringLiteral("DG_NYUGDIJAS")))->isChecked();
        control(QStringLiteral("DG_NYUGTORZSSZ"))->setEnabled(pensioner);
        snapshot_ = SnapshotEmployeeRecord(dm_.TableDolgozo);
    }
}

void TTorzskezDolgozoForm::browsingStarted() {
    for (int n : {12, 13, 14, 15, 16, 17, 18})
        extra_[n]->setEnabled(true);
    updateDependantsButton();
    for (int i = 0; i < pages_->count(); ++i)
        pages_->widget(i)->setEnabled(false);
    pages_->setCurrentIndex(0);
    control(QStringLiteral("DG_NYUGTORZSSZ"))->setEnabled(true);
    if (!WindowRegistry::instance().has(ListWindowName())) button(8)->setEnabled(false);
}

void TTorzskezDolgozoForm::updateDependantsButton() {
    if (EditMode() == Browsing) extra_[19]->setEnabled(!tableEmpty());
}

void TTorzskezDolgozoForm::beforePost() {
    Frissit();
    SetEmployeeDefaults(dm_.TableDolgozo);
    // Codes are stored without the mask's trailing blanks, so they compare equal to the codes they name.
    for (const QString& f : dm_.TableDolgozo.fieldNames()) {
        Field& field = dm_.TableDolgozo.fieldByName(f);
        if (field.isLookup() || field.dataType() != FieldType::String || field.editMask().isEmpty()) continue;
        const QString trimmed = field.asString().trimmed();
        if (trimmed != field.asString()) field.setAsString(trimmed);
    }
}

bool TTorzskezDolgozoForm::postRecord(bool& leaveEditing) {
    if (EditMode() == Modifying && (!startWithinCurrentEmployment() || !correctionAccepted())) {
        // Back to the record, at its validity start: the change is to be dated (again) there.
        leaveEditing = false;
        for (int i = 0; i < pages_->count(); ++i)
            if (pages_->widget(i)->isAncestorOf(control(QStringLiteral("DG_ERVENYKEZD")))) pages_->setCurrentIndex(i);
        control(QStringLiteral("DG_ERVENYKEZD"))->setFocus();
        return false;
    }
    try {
        PostEmployee(dm_.TableDolgozo, dm_.TableDolgRegi, EditMode() == Modifying ? &snapshot_ : nullptr);
    } catch (const SilentAbort&) {
        leaveEditing = false;
        return false;
    } catch (const HistoryWriteError& e) {
        // Neither the record nor the version it replaces is stored; the user may retry or cancel.
        ShowError(QStringLiteral("HIBA történt a RÉGI adatok elmentésekor! \n") + e.message(),
                  QStringLiteral("Üzenetkezelő"));
        leaveEditing = false;
        return false;
    } catch (const PayrollNoteError& e) {
        // Neither the record nor the notes are stored; the user may retry or cancel.
        ShowError(QStringLiteral("HIBA történt a számfejtett hónapok tételeinek olvasásakor vagy írásakor, a "
                                 "módosítás nincs elmentve! \n") +
                      e.message(),
                  QStringLiteral("Üzenetkezelő"));
        leaveEditing = false;
        return false;
    }
    return true;
}

bool TTorzskezDolgozoForm::startWithinCurrentEmployment() {
    const DateTime oldStart = SnapshotDate(snapshot_, QStringLiteral("DG_ERVENYKEZD"));
    const DateTime newStart = DayOf(dm_.TableDolgozo.fieldByName(QStringLiteral("DG_ERVENYKEZD")));
    if (newStart == 0 || newStart == oldStart) return true;
    QString failure;
    const std::optional<std::vector<EmploymentPeriod>> employments = currentEmployments(failure);
    if (!employments) {
        ShowError(QStringLiteral("A módosítás nem menthető: a dolgozó korábbi munkaviszonyai nem olvashatók:\n") +
                      failure,
                  QStringLiteral("Üzenetkezelő"));
        return false;
    }
    const ChangeBeforeEntry change = ChangeBeforeEntryOf(oldStart, newStart, *employments, Year());
    if (change.empty()) return true;
    ShowMessage(ChangeBeforeEntryRefusal(change, Year()));
    return false;
}

bool TTorzskezDolgozoForm::correctionAccepted() {
    Table& employee = dm_.TableDolgozo;
    const DateTime oldStart = SnapshotDate(snapshot_, QStringLiteral("DG_ERVENYKEZD"));
    const DateTime newStart = employee.fieldByName(QStringLiteral("DG_ERVENYKEZD")).asDateTime();
    const DateTime oldExit = SnapshotDate(snapshot_, QStringLiteral("DG_KILEPDAT"));
    const DateTime newEntry = employee.fieldByName(QStringLiteral("DG_BELEPDAT")).asDateTime();
    // A dated change keeps the months before it as they were computed.
    if (HistoryRowDue(oldStart, newStart) || RehireDue(oldExit, newEntry)) return true;
    const UndatedCorrection correction =
        UndatedCorrectionOf(employee, snapshot_, *employee.database(), dm_.TableSzamfejt.tableName(), Year());
    if (correction.empty()) return true;
    // A field by the label it has in this window.
    const auto caption = [](const QString& field) {
        for (const Control& c : kControls) {
            if (field != QLatin1String(c.field) || !c.caption) continue;
            QString text = QString::fromUtf8(c.caption);
            text.remove(QLatin1String("(F2)"));
            text = text.trimmed();
            if (text.endsWith(QLatin1Char(':'))) text.chop(1);
            return text.trimmed();
        }
        return EmployeeFieldCaption(field);
    };
    return !AskYesNo(UndatedCorrectionQuestion(correction, Year(), caption));
}

void TTorzskezDolgozoForm::deleteRecord() {
    Table& employees = dm_.TableDolgozo;
    const QString number = employees.fieldByName(QStringLiteral("DG_TORZSSZAM")).asString();
    if (IsReferenced(dm_.TableSzamfejt, QStringLiteral("SF_DGTORZSSZAM"), number)) {
        ShowMessage(InPayrollText());
    } else if (AskYesNo(QStringLiteral("Valóban törölni szeretné a rekordot?"), true)) {
        // The dependants and earlier versions would otherwise pass to whoever gets this number next.
        const bool related = AskYesNo(DeleteRelatedQuestion(), true);
        DeleteEmployee(employees,
                       {dm_.TableRJogcim.tableName(), dm_.TableHozzatartozo.tableName(), dm_.TableDolgRegi.tableName()},
                       related);
        for (Table* t : {&dm_.TableRJogcim, &dm_.TableDolgRegi, &dm_.TableHozzatartozo})
            if (t->active()) t->refresh();
    }
    GombEngedelyez();
    if (tableEmpty()) DBCheckBoxBeallit();
    Frissit();
}

void TTorzskezDolgozoForm::browsePickList() {
    TKivalasztForm form(DataModulePickListSources(dm_), this);
    form.KivalasztBeallit(5, QString(), QStringLiteral("DG_TORZSSZAM"), 73, QStringLiteral("DG_NEV"), 336,
                          QStringLiteral("DG_MHKOD"), 43, 1);
    form.exec();
}

void TTorzskezDolgozoForm::listButton() {
    TableNyitZar(1);
    WindowRegistry::instance().open(ListWindowName());
    TableNyitZar(0);
    dm_.TableDolgozo.first();
    Frissit();
}

void TTorzskezDolgozoForm::enterJump(QWidget* field, int tag) {
    if (tag == 13) {
        // The exit checks of the last field run as the focus leaves it.
        if (button(11)->isEnabled()) field->clearFocus();
        return;
    }
    for (const PageJump& j : kJumps)
        if (j.tag == tag && j.first) {
            pages_->setCurrentIndex(tag - 1);
            FocusField(control(QString::fromLatin1(j.first)));
            return;
        }
}

void TTorzskezDolgozoForm::pick(QWidget* field) {
    if (EditMode() == Browsing) return;
    const QString name = field->objectName();
    bool chosen = false;
    QString code;
    if (name == QLatin1String("DG_MHKOD")) {
        dm_.TableMhely.first();
        chosen = RunPickList(dm_, this, 3, QString(), QStringLiteral("MH_KOD"), 43, QStringLiteral("MH_NEV"), 226, 0);
        if (chosen) code = dm_.TableMhely.fieldByName(QStringLiteral("MH_KOD")).asString();
    } else if (name == QLatin1String("DG_FEOR")) {
        chosen = RunPickList(dm_, this, 8, QString(), QStringLiteral("FE_KOD"), 31, QStringLiteral("FE_NEV"), 446, 0);
        if (chosen) code = dm_.TableFEOR.fieldByName(QStringLiteral("FE_KOD")).asString();
    } else if (name == QLatin1String("DG_MNYP") || name == QLatin1String("DG_ELOZOMNYP")) {
        TKivalasztSQLForm form(this);
        Table& funds = dm_.TableNyugP;
        form.SqlPickListSetup(&funds, {&funds.fieldByName(QStringLiteral("NP_KOD")),
                                       &funds.fieldByName(QStringLiteral("NP_NEV"))},
                              {35, 226}, WhereClause(), 0);
        form.exec();
        chosen = form.SqlPickListChosen();
        if (chosen) code = funds.fieldByName(QStringLiteral("NP_KOD")).asString();
    } else {
        const QString type = ValueSetTypeOf(name);
        if (type.isEmpty()) return;
        chosen = RunPickList(dm_, this, 1, type, QStringLiteral("EK_ERTEK"), 35, QStringLiteral("EK_ERTEKNEV"), 226, 0);
        if (chosen) code = dm_.TableErtekkeszlet.fieldByName(QStringLiteral("EK_ERTEK")).asString();
    }
    if (!chosen) return;
    static_cast<ValueLineEdit*>(field)->setValueText(code);
    Frissit();
}

bool TTorzskezDolgozoForm::pickList(QWidget* field) {
    if (!controls_.values().contains(field)) return false;
    pick(field);
    return true;
}

bool TTorzskezDolgozoForm::formKeyDown(QKeyEvent* event) {
    if (event->modifiers() == Qt::NoModifier && event->key() == Qt::Key_F3) {
        showGridSearch(dm_.TableDolgozo.tableName(), kSearchFields, kSearchLabels,
                       WhereClause(QStringLiteral("#NoAbout#")));
        return true;
    }
    if (event->modifiers() == Qt::NoModifier && event->key() == Qt::Key_F4) {
        showGridSearch(dm_.TableSzamfejt.tableName(), kPayrollFields, kPayrollLabels,
                       WhereClause(QStringLiteral("#NoAbout#")));
        return true;
    }
    return MasterDataForm::formKeyDown(event);
}

void TTorzskezDolgozoForm::showGridSearch(const QString& table, const QStringList& fields, const QStringList& labels,
                                          const WhereClause& where) {
    // A view: whatever is chosen, the window's current employee stays.
    const std::vector<qint16> widths(static_cast<size_t>(fields.size()), 1);
    ShowVindraSearch(fields, widths, labels, dm_.TableDolgozo.databaseName(), table, nullptr, Bookmark(), where,
                     QLatin1Char('H'));
}

void TTorzskezDolgozoForm::BitBtn12Click() {
    const QString number = dm_.TableDolgozo.fieldByName(QStringLiteral("DG_TORZSSZAM")).asString();
    showGridSearch(dm_.TableSzamfejt.tableName(), kPayrollFields, kPayrollLabels,
                   WhereClause(QStringLiteral("#NoAbout#Where SF_DGTORZSSZAM = :torzsszam"),
                               {{QStringLiteral("torzsszam"), number}}));
}

void TTorzskezDolgozoForm::BitBtn16Click() {
    const QString number = dm_.TableDolgozo.fieldByName(QStringLiteral("DG_TORZSSZAM")).asString();
    QStringList fields{QStringLiteral("DG_SORSZAM")}, labels{QStringLiteral("Sorszám")};
    for (const auto& [field, label] : EmployeeHistoryColumns()) {
        fields << field;
        labels << label;
    }
    showGridSearch(dm_.TableDolgRegi.tableName(), fields, labels,
                   WhereClause(QStringLiteral("#NoAbout#Where DG_TORZSSZAM = :torzsszam"),
                               {{QStringLiteral("torzsszam"), number}}));
}

void TTorzskezDolgozoForm::BitBtn19Click() {
    Table& employees = dm_.TableDolgozo;
    if (tableEmpty() || employees.state() == DataSetState::Edit || employees.state() == DataSetState::Insert)
        return;
    Table& dependants = dm_.TableHozzatartozo;
    try {
        dependants.open();
        dependants.setFilter(QString());
        dependants.setFilterRecord([this](DataSet& row) { return IsDependantOf(row, dm_.TableDolgozo); });
        dependants.setFiltered(true);
        dependants.first();
        std::unique_ptr<TTorzskezDolgozoHozzatartozoForm> form(CreateForm<TTorzskezDolgozoHozzatartozoForm>(dm_));
        form->exec();
    } catch (const std::exception& e) {
        const QString what = dynamic_cast<const EngineError*>(&e) ? static_cast<const EngineError&>(e).message()
                                                                    : QString::fromUtf8(e.what());
        ShowError(QStringLiteral("HIBA történt a hozzátartozók megjelenítésekor! \n") + what,
                  QStringLiteral("Üzenetkezelő"));
    }
    dependants.close();
    dependants.setFiltered(false);
    dependants.setFilter(QString());
    dependants.setFilterRecord(nullptr);
}

void TTorzskezDolgozoForm::printOut(QPushButton* button, const QString& windowName) {
    button->setEnabled(false);
    Table& companies = dm_.TableCegek;
    companies.setReadOnly(true);
    companies.open();
    // The print-out reads the employee that is current in the data module's employee table.
    WindowRegistry::instance().open(windowName);
    companies.close();
    companies.setReadOnly(false);
    button->setEnabled(true);
}

void TTorzskezDolgozoForm::BitBtn13Click() {
    printOut(extra_[13], RegistrationWindowName());
}

void TTorzskezDolgozoForm::BitBtn15Click() {
    printOut(extra_[15], LabourRegisterWindowName());
}

void TTorzskezDolgozoForm::BitBtn14Click() {
    TableNyitZar(1);
    WindowRegistry::instance().open(MasterSheetWindowName());
    TableNyitZar(0);
    dm_.TableDolgozo.first();
    Frissit();
}

// ---- leaving fields

bool TTorzskezDolgozoForm::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusOut && watched->isWidgetType()) {
        auto* w = static_cast<QWidget*>(watched);
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        // Leaving for "Mégsem" is giving the record up: nothing left behind is checked.
        if (w->window() == this && controls_.value(w->objectName()) == w && reason != Qt::ActiveWindowFocusReason &&
            reason != Qt::PopupFocusReason && !focusGoesToDiscard()) {
            if (auto* date = qobject_cast<DateEdit*>(w)) {
                if (w->objectName() == QLatin1String("DG_KILEPDAT")) leavingDateExit(date);
            } else {
                fieldExit(w);
            }
        }
    }
    return MasterDataForm::eventFilter(watched, event);
}

void TTorzskezDolgozoForm::refuse(QWidget* field, const QString& message, bool clear) {
    ShowMessage(message);
    if (clear) static_cast<ValueLineEdit*>(field)->setValueText(QString());
    // The focus comes back once the move that left the field has finished.
    QTimer::singleShot(0, field, [field] { FocusField(field); });
}

void TTorzskezDolgozoForm::fieldExit(QWidget* w) {
    if (checkingExit_ || EditMode() == Browsing || !qobject_cast<ValueLineEdit*>(w)) return;
    checkingExit_ = true;
    const QString field = w->objectName();
    const QString value = text(field);
    const QString type = ValueSetTypeOf(field);
    auto isAny = [&](std::initializer_list<const char*> names) {
        for (const char* n : names)
            if (field == QLatin1String(n)) return true;
        return false;
    };
    if (field == QLatin1String("DG_MHKOD")) {
        if (!value.isEmpty() && codeName(field, value).isEmpty() &&
            dm_.TableMhely.lookup(QStringLiteral("MH_KOD"), {value}, QStringLiteral("MH_KOD")).isNull())
            refuse(w, QStringLiteral("Munkahely nem létezik!"), true);
        Frissit();
    } else if (!type.isEmpty()) {
        const ValueSets sets(dm_.TableErtekkeszlet.database(), dm_.TableErtekkeszlet.tableName());
        if (!value.isEmpty() && !sets.hasCode(type, value)) {
            refuse(w, QStringLiteral("Ez a kód nem létezik!"), true);
        } else if (field == QLatin1String("DG_ALKMIN") && !value.isEmpty() && EmploymentTypeClearsHours(value)) {
            setField(QStringLiteral("DG_NAPIKOTORA"), 0.0);
            setField(QStringLiteral("DG_HETIKOTORA"), 0.0);
        }
        Frissit();
    } else if (isAny({"DG_MNYP", "DG_ELOZOMNYP"})) {
        if (!value.isEmpty() &&
            dm_.TableNyugP.lookup(QStringLiteral("NP_KOD"), {value}, QStringLiteral("NP_KOD")).isNull())
            refuse(w, QStringLiteral("Ez a kód nem létezik!"), true);
        Frissit();
    } else if (field == QLatin1String("DG_FEOR")) {
        Frissit();
    } else if (isAny({"DG_MNYPDOLKIEG", "DG_MNYPVALKIEG"})) {
        if (!PensionSupplementsAllowed(text(QStringLiteral("DG_MNYPDOLKIEG")), text(QStringLiteral("DG_MNYPVALKIEG"))))
            refuse(w, QStringLiteral("MNYP dolg. kieg + MNYP váll. kieg. nem lehet nagyobb mint 2!"), false);
    } else if (field == QLatin1String("DG_ELSOHAZASOSSZ")) {
        if (!FirstMarriageAmountAllowed(value)) refuse(w,
                   QStringLiteral("0 és %1 közötti érték adható meg!").arg(law::kFirstMarriageAllowanceMonthly, 0, 'f', 0),
                   false);
    } else if (field == QLatin1String("DG_MUNKAIDOKERHO")) {
        if (!WholeNumberInRange(value, 1, 12)) refuse(w, QStringLiteral("Üres, 1..12 érték adható meg!"), false);
    } else if (isAny({"DG_EKHOERTHAT", "DG_KTGKULF"})) {
        if (!WholeNumberInRange(value, 1, 3)) refuse(w, QStringLiteral("Üres, 1..3 érték adható meg!"), false);
    } else if (field == QLatin1String("DG_NAPIKOTORA")) {
        if (!value.isEmpty()) {
            if (const std::optional<double> daily = NumberOfText(value))
                setField(QStringLiteral("DG_HETIKOTORA"), WeeklyHours(*daily));
        }
    } else if (kHolidayFields.contains(field)) {
        Table& t = dm_.TableDolgozo;
        setField(QStringLiteral("DG_SZABKER"),
                 HolidayTotal(t.fieldByName(QStringLiteral("DG_ELOSZAB")).value(),
                              t.fieldByName(QStringLiteral("DG_EVISZAB")).value(),
                              t.fieldByName(QStringLiteral("DG_POTSZAB")).value()));
    } else if (isAny({"DG_GYERMSZAM", "DG_BESZAMGYERM"})) {
        applyFamilyAllowance();
    }
    checkingExit_ = false;
}

void TTorzskezDolgozoForm::applyFamilyAllowance() {
    double result = 0;
    if (!CsalkedvSzam(result)) return;
    Table& t = dm_.TableDolgozo;
    bool replace = EditMode() == Adding;
    if (EditMode() == Modifying) {
        // A hand-entered amount stays unless a child count changed since the modification began.
        auto before = [&](const QString& f) {
            for (const auto& [name, value] : snapshot_)
                if (name == f) return value;
            return QVariant();
        };
        for (const char* f : {"DG_GYERMSZAM", "DG_BESZAMGYERM"}) {
            const QVariant was = before(QString::fromLatin1(f));
            const Field& now = t.fieldByName(QString::fromLatin1(f));
            if (was.isNull() != now.isNull() || (!was.isNull() && was.toLongLong() != now.asInteger())) replace = true;
        }
        if (t.fieldByName(QStringLiteral("DG_CSALKEDV")).asFloat() == 0) replace = true;
    }
    if (t.state() != DataSetState::Edit && t.state() != DataSetState::Insert) return;
    ApplyFamilyAllowance(t, result, replace);
}

void TTorzskezDolgozoForm::dateExit(DateEdit* date) {
    if (EditMode() == Browsing) return;
    const QString field = date->objectName();
    Table& t = dm_.TableDolgozo;
    if (field == QLatin1String("DG_SZULDAT") && EditMode() == Adding) {
        proposeYearLeave();
        return;
    }
    if (field == QLatin1String("DG_BELEPDAT")) {
        employmentDateLeft();
        return;
    }
    for (const DiscountPeriodFields& p : DiscountPeriods()) {
        if (field != QLatin1String(p.start)) continue;
        const std::optional<DateTime> start = date->date();
        if (!start || *start == 0) return;
        Field& change = t.fieldByName(QString::fromLatin1(p.change));
        Field& end = t.fieldByName(QString::fromLatin1(p.end));
        if (change.isNull()) change.setAsDateTime(DiscountChangeDate(*start));
        if (end.isNull()) end.setAsDateTime(DiscountEndDate(*start));
        return;
    }
}

void TTorzskezDolgozoForm::leavingDateExit(DateEdit* date) {
    if (checkingExit_ || date->isReadOnly() || !date->isVisible()) return;
    checkingExit_ = true;
    const DateEdit::Check check = date->check();
    if (check == DateEdit::Check::NoSuchDate || check == DateEdit::Check::OutOfRange) date->runExitCheck();
    if (check != DateEdit::Check::NoSuchDate) {
        const std::optional<DateTime> d = date->date();
        if (d && !LeavingDateAllowed(*d, Year()))
            refuse(date, QStringLiteral("Csak adott évi és az adott évet követő dátum adható meg!"), false);
        else
            employmentDateLeft();
    }
    checkingExit_ = false;
}

}  // namespace dv
