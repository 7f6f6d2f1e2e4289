#pragma once
// TxCase: maps small combinations of values to case numbers so that callers
// can branch with one switch. Two flags give 11 (both), 10 (first only),
// 1 (second only) or 0 (neither).

#include <QString>

#include <initializer_list>
#include <span>

class TObject;

class TxCase {
public:
    TxCase() = delete;

    static int Get4Cases_TwoBoolean(bool A, bool B);
    // The case number of (A assigned, B assigned); the three are the same.
    static int Get4Cases_TwoPointer(const void* A, const void* B);
    static int Get4Cases_TwoValidPointer(const void* A, const void* B);
    static int Get4Cases_IsNil(const void* A, const void* B);
    // The case number of (A non-empty, B non-empty).
    static int Get4Cases_TwoString_HasString(const QString& A, const QString& B);

    // 10 * A + B, held to the int range when it would not fit.
    static int GetNNCases_NN(int A, int B);

    // -1, 0 or 1 by the sign; a float that is not a number gives 1.
    static int Get3Cases_Number(int N);
    static int Get3Cases_Number(double D);

    // Position of the first element that is the same object as V (pointer
    // identity): from 0, -1 when absent / from 1, 0 when absent.
    static int IndexOf_012345(const TObject* V, std::span<const TObject* const> AArrayObjects);
    static int IndexOf_012345(const TObject* V, std::initializer_list<const TObject*> AArrayObjects);
    static int IndexOf_123456(const TObject* V, std::span<const TObject* const> AArrayObjects);
    static int IndexOf_123456(const TObject* V, std::initializer_list<const TObject*> AArrayObjects);

    // Radio-button groups: the number of the checked button, a later one
    // winning, 0 when none is checked. Works with any button type that has
    // isChecked() (the widget layer passes its radio buttons); a null button
    // counts as unchecked.
    template <typename TRadioButton>
    static int GetRadioButtonsCases(const TRadioButton* rb1, const TRadioButton* rb2)
    {
        if (rb2 && rb2->isChecked())
            return 2;
        if (rb1 && rb1->isChecked())
            return 1;
        return 0;
    }

    template <typename TRadioButton>
    static int GetRadioButtonsCases(const TRadioButton* rb1, const TRadioButton* rb2, const TRadioButton* rb3)
    {
        if (rb3 && rb3->isChecked())
            return 3;
        return GetRadioButtonsCases(rb1, rb2);
    }
};
