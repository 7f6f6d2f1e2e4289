#pragma once
// Where the developer test frames write their results: lines handed to a
// sink (the frame's memo). One process-wide instance, TestOutput().

#include <QString>
#include <QStringList>

#include <functional>

class TTestOutput {
public:
    using TSink = std::function<void(const QString& ALine)>;
    // Without a sink the lines are only kept in Lines().
    void SetSink(TSink ASink) { FMemo = std::move(ASink); }

    // "函数名称：" + the name.
    void WriteFunctionName(const QString& AName);
    // "测试通过，两者一致" or "测试失败，两者不等", then "期望值：" and "当前值：".
    void WriteResult_IsSame(const QString& AExpect, const QString& ACurrent);
    void SetNewLine(const QString& ALine) { Add(ALine); }

    const QStringList& Lines() const { return m_lines; }

private:
    void Add(const QString& ALine);
    TSink FMemo;
    QStringList m_lines;
};

TTestOutput* TestOutput();
TTestOutput*& TestOutputSlot();
