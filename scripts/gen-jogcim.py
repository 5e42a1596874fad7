#!/usr/bin/env python3
"""Writes the delivered pay elements: data/template/Jogcim.tsv and the readable table docs/pay-elements.md.

Each pay element is a profile (a set of attributes shared by elements of one kind) plus its own
overrides. Every flag not set here is "N"; JC_SZAZ is 100, JC_JARULKOD "00", JC_SZABTIP "0" and
JC_BERKARTONRA "I" unless a profile or an element says otherwise. The certificate and monthly-return
rows are left empty except where the program's own upgrade rules fix them: the year's reference
table supplies the official rows.
"""
import os
import sys

FLAGS = ["JC_SZJAKOT", "JC_AANOV", "JC_NYJKOT", "JC_EBJKOT", "JC_VJAR", "JC_SZAKSZKOT", "JC_MPJDOLGKOT",
         "JC_MADOJKOT", "JC_SZHAKOT", "JC_BALJKOT", "JC_EVAKOT", "JC_EHOKIES", "JC_EHOSZAZ", "JC_LETILT",
         "JC_ALAP1", "JC_ALAP2", "JC_ALAP3", "JC_ALAP4", "JC_ALAP5", "JC_BKJ", "JC_BKJEHO", "JC_KEDVBKJEHO",
         "JC_KEDVTERM", "JC_KULONADOZO", "JC_SZAKKEPZES", "JC_EHOLEV", "JC_RENDSZ", "JC_BERJELL", "JC_KERESET",
         "JC_ELKULADO", "JC_BESZAMOSSZEG", "JC_BESZAMIDOSZTO"]
COLUMNS = (["JC_KOD", "JC_NEV", "JC_TIPUS", "JC_SZAMKEP", "JC_KIFIZ", "JC_SZAZ", "JC_SZABTIP"] + FLAGS +
           ["JC_LINADO", "JC_ADOELSOR", "JC_ADOELOSZ", "JC_ADOELKTG", "JC_JARULKOD", "JC_BERKARTONRA",
            "JC_HAVIBEVSOR", "JC_HAVIBEVOSZL"])

BASE = {"JC_SZAMKEP": "00", "JC_KIFIZ": "N", "JC_SZAZ": "100", "JC_SZABTIP": "0", "JC_JARULKOD": "00",
        "JC_BERKARTONRA": "I"}

# Liable to everything a wage is liable to: income tax, the employee's contributions, the social
# contribution tax, the vocational-training contribution, the union fee base and the garnishment base.
WAGE_FLAGS = {f: "I" for f in ["JC_SZJAKOT", "JC_NYJKOT", "JC_EBJKOT", "JC_MPJDOLGKOT", "JC_SZHAKOT",
                               "JC_SZAKKEPZES", "JC_SZAKSZKOT", "JC_LETILT", "JC_BERJELL", "JC_KERESET"]}

PROFILES = {
    # Regular wage paid by the employer, counting in the average earnings.
    "wage": dict(BASE, JC_TIPUS="1", JC_KIFIZ="I", JC_RENDSZ="I", JC_BESZAMOSSZEG="I", JC_BESZAMIDOSZTO="I",
                 **WAGE_FLAGS),
    # Occasional wage-like payment (premium, bonus): liable like a wage, not regular.
    "bonus": dict(BASE, JC_TIPUS="1", JC_KIFIZ="I", **WAGE_FLAGS),
    # Other payment that is taxed but bears no contribution.
    "taxed": dict(BASE, JC_TIPUS="2", JC_KIFIZ="I", JC_SZJAKOT="I", JC_LETILT="I"),
    # Benefit in cash paid instead of wage during an absence (sick pay, childcare): income tax and pension
    # contribution only; the period is an absence for the returns.
    "benefit": dict(BASE, JC_TIPUS="2", JC_KIFIZ="I", JC_SZJAKOT="I", JC_NYJKOT="I", JC_LETILT="I",
                    JC_JARULKOD="01"),
    # An absence without pay: only its period matters.
    "unpaid": dict(BASE, JC_TIPUS="0", JC_JARULKOD="10"),
    # Deductions from the net pay.
    "deduction": dict(BASE, JC_TIPUS="3", JC_KIFIZ="I"),
    "garnish": dict(BASE, JC_TIPUS="4", JC_KIFIZ="I", JC_SZAMKEP="06", JC_SZAZ="0"),
    # Taxes and contributions deducted from the employee: they reduce the net pay, so they are payable.
    # Taxes withheld from pay are type "E": a garnishment of method 06 is then taken from pay after tax.
    "tax": dict(BASE, JC_TIPUS="E", JC_KIFIZ="I"),
    "othertax": dict(BASE, JC_TIPUS="E", JC_KIFIZ="I"),
    "contrib": dict(BASE, JC_KIFIZ="I"),
    # Employer's charges: never paid to the employee.
    "charge": dict(BASE),
    # Figures the computation keeps for information (bases, totals, allowances): counted in no sum.
    "info": dict(BASE, JC_TIPUS="0"),
    # Carried-over data from an earlier employer, entered for the year.
    "carried": dict(BASE, JC_TIPUS="0"),
}

# (code, name, profile, overrides, note). A note says why a value was chosen where the program's
# rules leave it to the data.
ELEMENTS = [
    ("099", "Egyéb jövedelem", "taxed", dict(JC_HAVIBEVSOR="399", JC_HAVIBEVOSZL="A"),
     "return row 399/A as the upgrade sets it"),
    ("100", "Alapbér", "wage", dict(JC_SZAMKEP="01"), "monthly wage by workdays, method 01"),
    ("101", "Órabér", "wage", dict(JC_SZAMKEP="01"), "hourly wage, method 01"),
    ("102", "Fizetett ünnep", "wage", dict(JC_SZAMKEP="01"), "paid holiday of a monthly-paid worker"),
    ("102F", "Fizetett ünnep (órabéres)", "wage", dict(JC_SZAMKEP="02"),
     "absence fee of an hourly-paid worker, method 02"),
    ("103", "Betegszabadság", "wage", dict(JC_SZAMKEP="02", JC_SZAZ="70", JC_SZABTIP="2"),
     "70 % of the absence fee; sick-leave type"),
    ("104", "Teljesítménybér", "wage", dict(), "entered amount"),
    ("105", "Alapbér (külön)", "wage", dict(JC_SZAMKEP="01"), "as 100"),
    ("106", "Órabér (külön)", "wage", dict(JC_SZAMKEP="01"), "as 101"),
    ("107", "Fizetett ünnep (külön)", "wage", dict(JC_SZAMKEP="01"), "as 102"),
    ("107F", "Fizetett ünnep órabér (külön)", "wage", dict(JC_SZAMKEP="02"), "as 102F"),
    ("108", "Apák munkaidő-kedvezménye", "wage", dict(JC_SZAMKEP="02", JC_SZHAKOT="N", JC_SZAKKEPZES="N"),
     "absence fee; its social tax and training contribution are items 390 and 394"),
    ("110", "Túlóra", "bonus", dict(JC_SZAMKEP="01", JC_SZAZ="150"), "hourly wage plus 50 % supplement"),
    ("120", "Prémium", "bonus", dict(), ""),
    ("121", "Jutalom", "bonus", dict(), ""),
    ("136", "Előző időszakra járó bér", "bonus", dict(), "payment for an earlier period"),
    ("137", "Megbízási díj", "bonus",
     dict(JC_SZAKSZKOT="N", JC_LETILT="I", JC_BERJELL="N", JC_KERESET="N", JC_SZAKKEPZES="N",
          JC_ADOELSOR="7", JC_ADOELOSZ="b", JC_ADOELKTG="c"),
     "independent activity: certificate row 7, columns b and c as the upgrade sets them"),
    ("138", "Előző időszakra járó egyéb", "bonus", dict(JC_BERJELL="N"), "payment for an earlier period"),
    ("146", "EVA alap", "info", dict(JC_EVAKOT="I"), "base of the simplified entrepreneurial tax"),
    ("147", "EVA alap (jövedelem nélkül)", "info", dict(JC_EVAKOT="I"), ""),
    ("150", "Osztalékelőleg", "taxed", dict(JC_ELKULADO="I", JC_LINADO="15", JC_LETILT="N"),
     "separately taxed at 15 %"),
    ("152", "Magánszemély osztaléka", "taxed", dict(JC_ELKULADO="I", JC_LINADO="15", JC_LETILT="N"),
     "separately taxed at 15 %"),
    ("155", "Egyéb juttatás (155)", "taxed", dict(JC_HAVIBEVSOR="307", JC_HAVIBEVOSZL="B"),
     "return row 307 as the upgrade sets it"),
    ("155A", "Egyéb juttatás (155A)", "taxed", dict(JC_HAVIBEVSOR="307", JC_HAVIBEVOSZL="B"), "as 155"),
    ("160", "Egyéb munkaviszonyos jövedelem", "bonus", dict(JC_BERJELL="N"), "other labour income"),
    ("161", "Egyéb nem munkaviszonyos jöv.", "bonus", dict(JC_BERJELL="N", JC_SZAKSZKOT="N"),
     "other labour income"),
    ("195", "Biztosítás jövedelem nélkül", "info", dict(), "keeps the return sheet with no amount"),
    ("200", "Táppénz", "benefit", dict(), "sick pay: income tax and pension contribution"),
    ("204", "Fizetés nélküli szabadság", "unpaid", dict(), ""),
    ("205", "GYED", "benefit", dict(), "childcare fee: taxable, pension contribution"),
    ("210", "GYES", "benefit", dict(JC_SZJAKOT="N"), "childcare aid: tax-free, pension contribution"),
    ("220A", "Felszolgálási díj", "taxed", dict(), "its 15 % pension contribution is 300A"),
    ("230", "Igazolatlan távollét", "unpaid", dict(), ""),
    ("232", "Baleseti táppénz", "benefit", dict(), "as 200"),
    ("241", "Tájékoztató adat 1", "info", dict(), "shown on the pay slip only"),
    ("242", "Tájékoztató adat 2", "info", dict(), "shown on the pay slip only"),
    ("243", "Tájékoztató adat 3", "info", dict(), "shown on the pay slip only"),
    ("244", "Tájékoztató adat 4", "info", dict(), "shown on the pay slip only"),
    ("270", "Munkabér", "info", dict(), "total of wage-like items, written by the computation"),
    ("271", "Kereset", "info", dict(), "total of earnings, written by the computation"),
    ("280", "Szakszervezeti tagdíj", "contrib", dict(JC_TIPUS="F"), "membership fee that lowers the tax base"),
    ("281A", "Egyszerűsített foglalkoztatás", "taxed", dict(JC_SZJAKOT="N"), "tax-free within the daily limit"),
    ("281B", "EFO közteher", "charge", dict(JC_TIPUS="K"), "employer's public charge"),
    ("282A", "EKHO-s jövedelem", "taxed", dict(JC_SZJAKOT="N"), "taxed by EKHO items 320A-C, 340A-C"),
    ("300", "Nyugdíjjárulék", "contrib", dict(JC_TIPUS="8"), ""),
    ("300A", "Nyugdíjjárulék 15%", "contrib", dict(JC_TIPUS="8"), "on service charges"),
    ("301", "Magánnyugdíjpénztári tagdíj", "contrib", dict(JC_TIPUS="D"), ""),
    ("302", "Kiegészítő pénztári tagdíj", "contrib", dict(JC_TIPUS="M"), "employee's supplementary fee"),
    ("304", "Munkaerő-piaci járulék", "contrib", dict(JC_TIPUS="A"), ""),
    ("306", "Természetbeni eg.bizt. járulék", "contrib", dict(JC_TIPUS="9"), ""),
    ("307", "Pénzbeli eg.bizt. járulék", "contrib", dict(JC_TIPUS="9"), ""),
    ("309", "Számított adó", "info", dict(), "tax after the first-marriage and disabled allowances, before the family allowance"),
    ("313A", "Első házasok kedvezménye", "info", dict(), "tax-base allowance used"),
    ("314A", "Családi kedvezmény", "info", dict(), "tax-base allowance used"),
    ("315", "Fogyatékos kedvezmény", "info", dict(), "tax allowance used"),
    ("320", "Személyi jövedelemadó-előleg", "tax", dict(), ""),
    ("320A", "EKHO 9,5% (SZJA rész)", "contrib", dict(JC_TIPUS="Y"), "EKHO deducted at 15 %"),
    ("320B", "EKHO 3,9% (nyugdíj rész)", "contrib", dict(JC_TIPUS="Y"), "EKHO deducted at 15 %"),
    ("320C", "EKHO 1,6% (eg.bizt. rész)", "contrib", dict(JC_TIPUS="Y"), "EKHO deducted at 15 %"),
    ("321", "Különadózó jövedelem SZJA", "tax", dict(), "flat tax of separately taxed income"),
    ("322", "Különadózó jövedelem adója", "othertax", dict(), "flat tax not due as income tax"),
    ("324", "Szocho alap (költségfelosztás)", "info", dict(), ""),
    ("326", "EHO 14% levonás", "othertax", dict(), ""),
    ("327", "Szocho kedvezmény alapja", "info", dict(), ""),
    ("328", "Szocho kedvezmény", "info", dict(), ""),
    ("330", "Szociális hozzájárulási adó", "charge", dict(JC_TIPUS="C"), ""),
    ("332", "Munkáltatói teher (332)", "charge", dict(JC_TIPUS="K"), ""),
    ("333", "Munkáltatói kieg. pénztári díj", "charge", dict(JC_TIPUS="N"), "employer's supplementary fee"),
    ("334", "Béren kívüli juttatás adója", "charge", dict(JC_TIPUS="K"), "15 % on 1.19 times the benefit"),
    ("334A", "BKJ EHO 27%", "charge", dict(JC_TIPUS="I"), ""),
    ("334B", "BKJ EHO 14%", "charge", dict(JC_TIPUS="I"), ""),
    ("336", "Munkáltatói term. EB járulék", "charge", dict(JC_TIPUS="K"), ""),
    ("337", "Munkáltatói pénzb. EB járulék", "charge", dict(JC_TIPUS="K"), ""),
    ("339", "Korkedvezmény-biztosítási jár.", "charge", dict(JC_TIPUS="H"), ""),
    ("340A", "EKHO 1,2% (munkáltató)", "charge", dict(JC_TIPUS="J"), "EKHO at 20 %"),
    ("340B", "EKHO 18,8% (munkáltató)", "charge", dict(JC_TIPUS="J"), "EKHO at 20 %"),
    ("340C", "EKHO 11,1% (nyugdíjas)", "contrib", dict(JC_TIPUS="Y"), "deducted from a pensioner"),
    ("341", "EHO 27%", "charge", dict(JC_TIPUS="I"), ""),
    ("342", "EÜ szolgáltatási járulék", "contrib", dict(JC_TIPUS="X"), ""),
    ("351", "Szakképzési hozzájárulás", "charge", dict(JC_TIPUS="G"), ""),
    ("360", "EVA", "charge", dict(JC_TIPUS="L"), ""),
    ("390", "Szocho (apák munkaidő-kedv.)", "charge", dict(JC_TIPUS="C"), ""),
    ("394", "Szakképzési hozzájár. (108)", "charge", dict(JC_TIPUS="G"), ""),
    ("415", "Személyi jövedelemadó (415)", "tax", dict(), ""),
    ("416", "Különadó", "othertax", dict(), ""),
    ("420", "Letiltás", "garnish", dict(), "percent of the garnishment base, or the entered amount"),
    ("500", "Nyugdíjjárulék alap (hozott)", "info", dict(), "pension base already charged"),
    ("520", "Személyi jövedelemadó (520)", "tax", dict(), ""),
    ("700A", "Nyugdíjjárulék (számított)", "info", dict(), "before the family contribution allowance"),
    ("701A", "MNYP tagdíj (számított)", "info", dict(), "before the family contribution allowance"),
    ("706A", "Term. eg.bizt. járulék (sz.)", "info", dict(), "before the family contribution allowance"),
    ("707A", "Pénzb. eg.bizt. járulék (sz.)", "info", dict(), "before the family contribution allowance"),
    ("748", "Nettó kerekítés előtt", "info", dict(), ""),
    ("749", "Kerekítési különbözet", "info", dict(), ""),
    ("750", "Kifizetendő", "info", dict(), ""),
    ("751", "Nem kifizetendő", "info", dict(), ""),
    ("752", "Járulékok összesen", "info", dict(), ""),
    ("753", "Adók összesen", "info", dict(), ""),
    ("754", "Tagdíjak összesen", "info", dict(), ""),
    ("755", "Nettó", "info", dict(), ""),
    ("756", "Vállalati terhek összesen", "info", dict(), ""),
    ("757", "Levonások összesen", "info", dict(), ""),
    ("800", "Hozott jövedelem", "carried", dict(), "carried over from an earlier employer"),
    ("820", "Hozott táppénz", "carried", dict(), "carried over from an earlier employer"),
]

# Leave and fringe benefits: the holiday check counts the days of leave type "1", and the levy step
# charges the fringe benefits (15 % tax on 1.19 times the value, with the 14 % or 27 % health
# contribution on the same grossed-up value, items 334, 334B and 334A).
ELEMENTS += [
    ("111", "Szabadság", "wage", dict(JC_SZAMKEP="02", JC_SZABTIP="1"),
     "paid leave at the absence fee, method 02; leave type 1 counts against the holiday allowance"),
    ("170", "Béren kívüli juttatás", "info", dict(JC_BKJ="I", JC_KEDVBKJEHO="I"),
     "benefit in kind: 334 and 334B on its value, not paid out"),
    ("171", "Egyes meghatározott juttatás", "info", dict(JC_BKJ="I", JC_BKJEHO="I"),
     "benefit in kind: 334 and 334A on its value, not paid out"),
]

# Social-contribution-tax allowances: the 327 item holds the base, the 328 item the allowance.
DISCOUNTS = [
    ("A", "A"), ("B", "B"), ("C", "C"), ("D", "D"), ("E", "E"), ("F", "F"), ("G", "G"), ("H", "H"), ("I", "I"),
    ("J", "közfoglalkoztatás"), ("K", "gyermekgondozás"), ("L", "L"), ("M", "M"), ("N", "szakképzetlen"),
    ("O", "mezőgazdasági"), ("P", "P"), ("R", "rehabilitáció"), ("S", "55 év felett"),
    ("T", "pályakezdő 1."), ("U", "pályakezdő 2."), ("V", "álláskereső 1."),
    ("W", "álláskereső 2."), ("X", "GYES után 1."), ("Y", "GYES után 2."),
    ("1", "szabad zóna 1."), ("2", "szabad zóna 2."),
]
for letter, what in DISCOUNTS:
    ELEMENTS.append(("327" + letter, "Szocho alap " + what, "info", dict(), "allowance base"))
    ELEMENTS.append(("328" + letter, "Szocho kedv. " + what, "info", dict(), "allowance"))

# The researchers' allowances, exactly as the data upgrade adds them when missing.
UPGRADE_COMMON = dict(BASE, JC_TIPUS="0", JC_SZAMKEP="00", JC_KIFIZ="N", JC_SZAZ="100", JC_JARULKOD="00",
                      JC_SZABTIP="0", JC_BERKARTONRA="I")
for code, name, row, col in [("3273", "Kutatói alap", "674", "A"), ("3283", "Kutatói", "674", "C"),
                             ("3274", "Doktorjelölt alap", "675", "A"), ("3284", "Doktorjelölt", "675", "C")]:
    ELEMENTS.append((code, name, None, dict(UPGRADE_COMMON, JC_HAVIBEVSOR=row, JC_HAVIBEVOSZL=col),
                     "exactly as the data upgrade adds it"))


def build():
    rows = []
    for code, name, profile, overrides, note in ELEMENTS:
        values = {f: "N" for f in FLAGS}
        values.update(PROFILES[profile] if profile else {})
        values.update(overrides)
        values["JC_KOD"] = code
        values["JC_NEV"] = name
        assert len(name) <= 30, name
        assert values.get("JC_TIPUS"), code
        rows.append((values, profile or "upgrade", note))
    rows.sort(key=lambda r: r[0]["JC_KOD"].encode("cp1250"))
    return rows


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    rows = build()
    lines = ["# Jogcímek (a Jogcim sablon és minden új cég jogcímei).",
             "# Készült: scripts/gen-jogcim.py; a választott értékek indoklása: docs/pay-elements.md",
             "\t".join(COLUMNS)]
    for values, _, _ in rows:
        lines.append("\t".join(values.get(c, "") for c in COLUMNS))
    with open(os.path.join(root, "data", "template", "Jogcim.tsv"), "w", encoding="utf-8", newline="\n") as f:
        f.write("\n".join(lines) + "\n")

    short = {c: c[3:] for c in COLUMNS}
    doc = ["# Delivered pay elements", "",
           "Every new company starts with these pay elements (`data/template/Jogcim.tsv`, generated by",
           "`scripts/gen-jogcim.py`). Flags not shown as `I` are `N`. Columns: type (`TIPUS`), computation",
           "method (`SZAMKEP`), payable (`KIFIZ`), percent (`SZAZ`), leave type (`SZABTIP`), contribution code",
           "(`JARULKOD`), the flags that are `I`, and the certificate/return rows where they are set.", "",
           "Profiles: **wage** regular wage liable to income tax, employee contributions, social contribution tax,",
           "training contribution, union-fee and garnishment base, counted in the average earnings; **bonus** the",
           "same without regularity; **taxed** taxed payment without contributions; **benefit** cash benefit during",
           "an absence (income tax and pension contribution, absence code 01); **unpaid** absence without pay",
           "(absence code 10); **contrib**/**tax**/**othertax** items deducted from the employee (payable, so they",
           "lower the net pay); **charge** employer's charge (not payable); **info** figures and totals of the",
           "computation (type 0: counted in no total); **carried** carried-over data; **upgrade** the four",
           "researcher allowances exactly as the data upgrade adds them.", "",
           "| Code | Name | Profile | Type | Method | Payable | % | Leave | Contr. code | Flags `I` | Cert. row | Return row | Why |",
           "|---|---|---|---|---|---|---|---|---|---|---|---|---|"]
    for values, profile, note in rows:
        flags = " ".join(short[f] for f in FLAGS if values.get(f) == "I")
        cert = "".join(x for x in [values.get("JC_ADOELSOR", ""), values.get("JC_ADOELOSZ", ""),
                                   values.get("JC_ADOELKTG", "")] if x)
        ret = values.get("JC_HAVIBEVSOR", "") + values.get("JC_HAVIBEVOSZL", "")
        lin = " lin. %s%%" % values["JC_LINADO"] if values.get("JC_LINADO") else ""
        doc.append("| %s | %s | %s | %s | %s | %s | %s | %s | %s | %s | %s | %s | %s |" % (
            values["JC_KOD"], values["JC_NEV"], profile, values["JC_TIPUS"], values["JC_SZAMKEP"], values["JC_KIFIZ"],
            values["JC_SZAZ"], values["JC_SZABTIP"], values["JC_JARULKOD"], flags + lin, cert, ret, note))
    with open(os.path.join(root, "docs", "pay-elements.md"), "w", encoding="utf-8", newline="\n") as f:
        f.write("\n".join(doc) + "\n")
    return 0


if __name__ == "__main__":
    sys.exit(main())
