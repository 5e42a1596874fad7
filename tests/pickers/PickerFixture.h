/*
 * PickerTest creates two tables after DbTest::SetUp and leaves an open handle on each for the test
 * body: an employee table keyed by a six-character number, and a value-set table keyed by the pair
 * of type and value. SetUp calls the base first because the table creation uses db from it.
 * TearDown closes both handles before the base tears down. Key sends a single key click to a
 * widget.
 */
#pragma once
// Small master tables for the pick-list tests: employees and value sets in a fresh year folder.

#include <QApplication>
#include <QTest>

#include "platform/db/DbFixture.h"
#include "platform/ui/UiTestSupport.h"

namespace dv::test {

class PickerTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        // The display labels are set on the definition here and then copied onto the opened handle
        // below; DG_BER gets no label, so that copy loop skips it.
        TableDef dolg;
        dolg.name = "Dolgozo_001";
        dolg.fields = {Str("DG_TORZSSZAM", 6, true), Str("DG_NEV", 30), Str("DG_MHKOD", 3),
                       Typed("DG_BER", FieldType::Float)};
        dolg.fields[0].displayLabel = "Törzsszám";
        dolg.fields[1].displayLabel = "Név";
        dolg.fields[2].displayLabel = "Munkahely";
        dolg.primaryKey = {"DG_TORZSSZAM"};
        db->createTable(dolg);
        TableDef ek;
        ek.name = "Ertekkeszlet";
        ek.fields = {Str("EK_TIPUS", 3, true), Str("EK_ERTEK", 4, true), Str("EK_ERTEKNEV", 30)};
        ek.fields[1].displayLabel = "Érték";
        ek.fields[2].displayLabel = "Megnevezés";
        ek.primaryKey = {"EK_TIPUS", "EK_ERTEK"};
        db->createTable(ek);

        // The handle must be open before rows are appended. The label loop that follows only
        // touches fields whose definition label is non-empty.
        openTable(employees, "Dolgozo_001");
        // Titles as the data module gives its handles.
        for (const auto& f : dolg.fields)
            if (!f.displayLabel.isEmpty()) employees.fieldByName(f.name).setDisplayLabel(f.displayLabel);
        const char* rows[][4] = {{"000120", "Kiss Anna", "01", "1000"},
                                 {"000121", "kovács béla", "02", "-250.5"},
                                 {"000300", "Nagy Péter", "01", "300"},
                                 {"001200", "Ábel Ede", "03", "0"},
                                 {"120000", "KIRÁLY Zoltán", "02", "12.25"}};
        for (const auto& r : rows) {
            employees.append();
            employees.fieldByName("DG_TORZSSZAM").setAsString(r[0]);
            // Only the name is converted with fromUtf8, because it holds accented letters; the
            // other columns are plain ASCII.
            employees.fieldByName("DG_NEV").setAsString(QString::fromUtf8(r[1]));
            employees.fieldByName("DG_MHKOD").setAsString(r[2]);
            employees.fieldByName("DG_BER").setAsFloat(QString(r[3]).toDouble());
            employees.post();
        }
        openTable(valueSets, "Ertekkeszlet");
        for (const auto& f : ek.fields)
            if (!f.displayLabel.isEmpty()) valueSets.fieldByName(f.name).setDisplayLabel(f.displayLabel);
        // Types "1" and "12" both occur, and "A"/"B" repeat nothing across types, so every (type,
        // value) pair is distinct under the two-field key.
        const char* sets[][3] = {{"1", "A", "Első"},
                                 {"1", "B", "Második"},
                                 {"12", "01", "Egy"},
                                 {"12", "02", "Kettő"},
                                 {"5", "X", "Iksz"}};
        for (const auto& r : sets) {
            valueSets.append();
            valueSets.fieldByName("EK_TIPUS").setAsString(r[0]);
            valueSets.fieldByName("EK_ERTEK").setAsString(r[1]);
            valueSets.fieldByName("EK_ERTEKNEV").setAsString(QString::fromUtf8(r[2]));
            valueSets.post();
        }
    }
    // The handles are closed before DbTest::TearDown runs.
    void TearDown() override {
        employees.close();
        valueSets.close();
        DbTest::TearDown();
    }

    Table employees;
    Table valueSets;
};

inline void Key(QWidget* w, Qt::Key key) {
    QTest::keyClick(w, key);
}

}  // namespace dv::test
