/*
 * Collects result lines in the order they are written and passes each one on to the sink, if one
 * is set.
 */
#include "tools/model/TestOutput.h"

namespace testoutput_detail {

TTestOutput* g_testOutput = nullptr;

} // namespace testoutput_detail

TTestOutput* TestOutput()
{
    return testoutput_detail::g_testOutput;
}

// Returns the pointer itself by reference, so a caller can set the instance; until then
// TestOutput() returns null.
TTestOutput*& TestOutputSlot()
{
    return testoutput_detail::g_testOutput;
}

void TTestOutput::Add(const QString& ALine)
{
    m_lines.append(ALine);
    if (FMemo)
        FMemo(ALine);
}

void TTestOutput::WriteFunctionName(const QString& AName)
{
    Add(QStringLiteral("函数名称：") + AName);
}

void TTestOutput::WriteResult_IsSame(const QString& AExpect, const QString& ACurrent)
{
    Add(AExpect == ACurrent ? QStringLiteral("测试通过，两者一致") : QStringLiteral("测试失败，两者不等"));
    Add(QStringLiteral("期望值：") + AExpect);
    Add(QStringLiteral("当前值：") + ACurrent);
}
