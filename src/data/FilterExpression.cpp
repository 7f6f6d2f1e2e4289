/*
 * Turns a typed filter text into a predicate in three stages: Tokenize cuts the text into tokens,
 * Parser builds a tree of nodes by recursive descent, and Eval walks that tree for the dataset's
 * current record. The first error ends the work and comes back as a message. Fields are resolved
 * to indexes while parsing, so the predicate must run on a dataset with the same field order as
 * the one parsed against. Conditions and field contents travel through the same Value type, which
 * is why a condition in parentheses can stand wherever a value can.
 */
#include "data/FilterExpression.h"

#include <memory>
#include <vector>

namespace filterexpression_detail {

enum class TokKind { End, Number, Text, Ident, Bracket, Op, LParen, RParen, Comma };

struct Token {
    TokKind Kind = TokKind::End;
    // Quotes and brackets are already taken off; it stays empty for parentheses, commas and the
    // end, so Describe spells those out itself.
    QString Text;
    int Pos = 0; // 1-based, for messages
};

// On success the list closes with an End token, which the parser relies on to stop and to look one
// token ahead without a range check. On failure it may hold the tokens read so far.
bool Tokenize(const QString& s, std::vector<Token>& out, QString& error)
{
    int i = 0;
    const int n = s.size();
    while (i < n) {
        const QChar c = s.at(i);
        if (c.isSpace()) {
            ++i;
            continue;
        }
        Token t;
        t.Pos = i + 1;
        if (c == QLatin1Char('\'')) {
            QString text;
            ++i;
            bool closed = false;
            while (i < n) {
                if (s.at(i) == QLatin1Char('\'')) {
                    // Two quotes in a row are one quote inside the text, so 'it''s' gives it's; a
                    // single one ends the text.
                    if (i + 1 < n && s.at(i + 1) == QLatin1Char('\'')) {
                        text += QLatin1Char('\'');
                        i += 2;
                        continue;
                    }
                    closed = true;
                    ++i;
                    break;
                }
                text += s.at(i++);
            }
            if (!closed) {
                error = QStringLiteral("过滤条件错误：第%1个字符开始的文字缺少结束的单引号！").arg(t.Pos);
                return false;
            }
            t.Kind = TokKind::Text;
            t.Text = text;
        } else if (c == QLatin1Char('[')) {
            // The name runs to the first "]", so it may hold spaces or be spelled like a keyword,
            // but can't contain "]" itself.
            const int close = s.indexOf(QLatin1Char(']'), i + 1);
            if (close < 0) {
                error = QStringLiteral("过滤条件错误：第%1个字符开始的字段名缺少“]”！").arg(t.Pos);
                return false;
            }
            t.Kind = TokKind::Bracket;
            t.Text = s.mid(i + 1, close - i - 1).trimmed();
            i = close + 1;
        } else if (c.isDigit() || (c == QLatin1Char('.') && i + 1 < n && s.at(i + 1).isDigit())) {
            // Takes all digits and dots in a row; 1.2.3 becomes one token here and is refused when
            // ParseValue converts it.
            int j = i;
            while (j < n && (s.at(j).isDigit() || s.at(j) == QLatin1Char('.')))
                ++j;
            t.Kind = TokKind::Number;
            t.Text = s.mid(i, j - i);
            i = j;
        } else if (c.isLetter() || c == QLatin1Char('_')) {
            // Keywords are not told apart from field names here; the parser does that by position.
            // Letters of any script count, so a Chinese field name needs no brackets.
            int j = i;
            while (j < n
                && (s.at(j).isLetterOrNumber() || s.at(j) == QLatin1Char('_') || s.at(j) == QLatin1Char('$')))
                ++j;
            t.Kind = TokKind::Ident;
            t.Text = s.mid(i, j - i);
            i = j;
        } else if (c == QLatin1Char('(')) {
            t.Kind = TokKind::LParen;
            ++i;
        } else if (c == QLatin1Char(')')) {
            t.Kind = TokKind::RParen;
            ++i;
        } else if (c == QLatin1Char(',')) {
            t.Kind = TokKind::Comma;
            ++i;
        } else if (c == QLatin1Char('<') || c == QLatin1Char('>') || c == QLatin1Char('=')
            || c == QLatin1Char('!')) {
            // The two-character operators are tried first, otherwise "<=" would be cut into "<"
            // and "=". At the end of the text mid returns one character, which matches none of
            // them.
            const QString two = s.mid(i, 2);
            if (two == QLatin1String("<>") || two == QLatin1String("<=") || two == QLatin1String(">=")
                || two == QLatin1String("!=")) {
                t.Text = two;
                i += 2;
            } else if (c == QLatin1Char('!')) {
                error = QStringLiteral("过滤条件错误：第%1个字符“!”无法识别！").arg(t.Pos);
                return false;
            } else {
                t.Text = QString(c);
                ++i;
            }
            t.Kind = TokKind::Op;
        } else if (c == QLatin1Char('-') && i + 1 < n
            && (s.at(i + 1).isDigit() || s.at(i + 1) == QLatin1Char('.'))) {
            // A sign belongs to the number that follows.
            int j = i + 1;
            // There is no arithmetic: Qty-1 becomes a field followed by the number -1, which the
            // parser refuses as surplus.
            while (j < n && (s.at(j).isDigit() || s.at(j) == QLatin1Char('.')))
                ++j;
            t.Kind = TokKind::Number;
            t.Text = s.mid(i, j - i);
            i = j;
        } else {
            error = QStringLiteral("过滤条件错误：第%1个字符“%2”无法识别！").arg(t.Pos).arg(c);
            return false;
        }
        out.push_back(t);
    }
    Token end;
    end.Pos = n + 1;
    out.push_back(end);
    return true;
}

// A value while evaluating: null, a number or a text; conditions are numbers 0/1.
struct Value {
    enum Kind { Null, Number, Text } K = Null;
    // Num counts only when K is Number, and Str only when K is Text.
    double Num = 0;
    QString Str;
};

// A text counts as a number when all of it, apart from outer blanks, converts with a decimal
// point: " 12 " gives 12. Null and other texts return false, and out is then not to be used.
bool AsNumber(const Value& v, double& out)
{
    if (v.K == Value::Number) {
        out = v.Num;
        return true;
    }
    if (v.K == Value::Text) {
        bool ok = false;
        out = v.Str.trimmed().toDouble(&ok);
        return ok;
    }
    return false;
}

QString AsText(const Value& v)
{
    if (v.K == Value::Text)
        return v.Str;
    // 17 significant digits keep different doubles different as texts; a whole number such as 12
    // still gives "12".
    if (v.K == Value::Number)
        return QString::number(v.Num, 'g', 17);
    return QString();
}

struct Node;
using NodePtr = std::shared_ptr<Node>;

enum class NodeKind { Literal, Field, Upper, Lower, Trim, Compare, Like, IsNull, Not, And, Or };

// One step of the parsed condition. Kind decides which members count: Lit for a literal,
// FieldIndex and FieldIsNumeric for a field, Op for a comparison, Negate for LIKE and IS NULL.
// Operands sit in A, and in B for the second side of Compare and Like.
struct Node {
    NodeKind Kind = NodeKind::Literal;
    Value Lit;
    int FieldIndex = -1;
    bool FieldIsNumeric = false;
    QString Op;
    bool Negate = false;
    NodePtr A, B;
    // And, Or: every operand of one flat chain, so a list of thousands of
    // terms is neither a deep tree to evaluate nor to free.
    std::vector<NodePtr> Items;
};

// Null and text are not true, so a text field standing alone as the filter lets no record through,
// while a numeric field does when it isn't 0.
bool Truth(const Value& v)
{
    return v.K == Value::Number && v.Num != 0;
}

Value Bool(bool b)
{
    Value v;
    v.K = Value::Number;
    v.Num = b ? 1 : 0;
    return v;
}

Value Eval(const Node& n, TDataSet& ds);

Value FieldValue(const Node& n, TDataSet& ds)
{
    Value v;
    TField* f = ds.Fields(n.FieldIndex);
    if (!f || f->IsNull())
        return v;
    // The choice was made from the field type at parse time; it settles whether a comparison can
    // be numeric.
    if (n.FieldIsNumeric) {
        v.K = Value::Number;
        v.Num = f->AsFloat();
    } else {
        v.K = Value::Text;
        v.Str = f->AsString();
    }
    return v;
}

Value Eval(const Node& n, TDataSet& ds)
{
    switch (n.Kind) {
    case NodeKind::Literal:
        return n.Lit;
    case NodeKind::Field:
        return FieldValue(n, ds);
    case NodeKind::Upper:
    case NodeKind::Lower:
    case NodeKind::Trim: {
        Value v = Eval(*n.A, ds);
        // Null passes through unchanged, so UPPER(Name) IS NULL still holds for a null name. A
        // number comes out as text.
        if (v.K == Value::Null)
            return v;
        Value r;
        r.K = Value::Text;
        const QString s = AsText(v);
        r.Str = n.Kind == NodeKind::Upper ? s.toUpper()
            : n.Kind == NodeKind::Lower   ? s.toLower()
                                          : s.trimmed();
        return r;
    }
    case NodeKind::Compare: {
        const Value a = Eval(*n.A, ds);
        const Value b = Eval(*n.B, ds);
        if (a.K == Value::Null || b.K == Value::Null)
            return Bool(false);
        int cmp;
        double x = 0, y = 0;
        // One side must be a real number and the other must read as one: a numeric Qty of 10
        // against '9' compares as 10 > 9. Two texts are never compared as numbers, so '10' sorts
        // before '9'.
        const bool numeric
            = (a.K == Value::Number || b.K == Value::Number) && AsNumber(a, x) && AsNumber(b, y);
        if (numeric)
            cmp = x < y ? -1 : (x > y ? 1 : 0);
        else
            cmp = QString::compare(AsText(a), AsText(b), Qt::CaseSensitive);
        bool r = false;
        if (n.Op == QLatin1String("="))
            r = cmp == 0;
        else if (n.Op == QLatin1String("<>") || n.Op == QLatin1String("!="))
            r = cmp != 0;
        else if (n.Op == QLatin1String("<"))
            r = cmp < 0;
        else if (n.Op == QLatin1String(">"))
            r = cmp > 0;
        else if (n.Op == QLatin1String("<="))
            r = cmp <= 0;
        else if (n.Op == QLatin1String(">="))
            r = cmp >= 0;
        return Bool(r);
    }
    case NodeKind::Like: {
        const Value a = Eval(*n.A, ds);
        const Value b = Eval(*n.B, ds);
        // Tested before Negate is applied, so a null value fails NOT LIKE as well as LIKE.
        if (a.K == Value::Null || b.K == Value::Null)
            return Bool(false);
        return Bool(TFilterExpression::Like(AsText(a), AsText(b)) != n.Negate);
    }
    case NodeKind::IsNull:
        return Bool((Eval(*n.A, ds).K == Value::Null) != n.Negate);
    case NodeKind::Not: {
        const Value v = Eval(*n.A, ds);
        // Only a null value itself gives false here. A comparison with null has already become 0,
        // so NOT (Qty > 1) is true for a record whose Qty is null.
        if (v.K == Value::Null)
            return Bool(false);
        return Bool(!Truth(v));
    }
    case NodeKind::And:
        // Stops at the first operand that isn't true, as Or below stops at the first that is;
        // operands have no side effects on one another, so order matters only for speed.
        for (const NodePtr& item : n.Items)
            if (!Truth(Eval(*item, ds)))
                return Bool(false);
        return Bool(true);
    case NodeKind::Or:
        for (const NodePtr& item : n.Items)
            if (Truth(Eval(*item, ds)))
                return Bool(true);
        return Bool(false);
    }
    return Value();
}

// Parentheses, functions and NOTs nested deeper than this are refused:
// parsing and evaluating recurse once per level, and a generated text must
// not run the stack out. Flat AND/OR chains of any length do not count.
constexpr int MaxNesting = 200;

// Recursive descent with one method per precedence level, from ParseOr down to ParseValue. Each
// method starts at the token m_i, moves past what it used and returns null after Fail. The tokens
// and the dataset are held by reference and must outlive the parser; the tree it returns refers to
// neither.
class Parser {
public:
    Parser(const std::vector<Token>& tokens, const TDataSet& ds)
        : m_t(tokens)
        , m_ds(ds)
    {
    }

    NodePtr ParseAll()
    {
        NodePtr n = ParseOr();
        // Without this check a surplus such as the 2 in "Qty > 1 2" would be dropped silently.
        if (n && Cur().Kind != TokKind::End)
            return Fail(
                QStringLiteral("过滤条件错误：第%1个字符处多出“%2”！").arg(Cur().Pos).arg(Describe(Cur())));
        return n;
    }
    QString Error;

private:
    const Token& Cur() const { return m_t[m_i]; }
    bool IsWord(const char* w) const
    {
        return Cur().Kind == TokKind::Ident && Cur().Text.compare(QLatin1String(w), Qt::CaseInsensitive) == 0;
    }
    bool IsWordAt(size_t i, const char* w) const
    {
        return i < m_t.size() && m_t[i].Kind == TokKind::Ident
            && m_t[i].Text.compare(QLatin1String(w), Qt::CaseInsensitive) == 0;
    }
    static QString Describe(const Token& t)
    {
        switch (t.Kind) {
        case TokKind::End:
            return QStringLiteral("结尾");
        case TokKind::Text:
            return QStringLiteral("'") + t.Text + QStringLiteral("'");
        case TokKind::LParen:
            return QStringLiteral("(");
        case TokKind::RParen:
            return QStringLiteral(")");
        case TokKind::Comma:
            return QStringLiteral(",");
        default:
            return t.Text;
        }
    }
    NodePtr Fail(const QString& e)
    {
        // The first message wins, as it is nearest to the cause; callers only hand the null
        // upwards.
        if (Error.isEmpty())
            Error = e;
        return nullptr;
    }
    NodePtr Make(NodeKind k, NodePtr a = nullptr, NodePtr b = nullptr)
    {
        auto n = std::make_shared<Node>();
        n->Kind = k;
        n->A = std::move(a);
        n->B = std::move(b);
        return n;
    }

    // Counts one level of nesting for the life of the guard.
    struct DepthGuard {
        explicit DepthGuard(int& ADepth)
            : depth(ADepth)
        {
            ++depth;
        }
        ~DepthGuard() { --depth; }
        int& depth;
    };
    // Call it right after creating a DepthGuard, so that the new level is counted: level 200
    // passes, level 201 is refused. The guard takes its level back on every return.
    bool TooDeep()
    {
        if (m_depth <= MaxNesting)
            return false;
        Fail(QStringLiteral("过滤条件错误：筛选条件嵌套过深（超过%1层）！").arg(MaxNesting));
        return true;
    }

    NodePtr ParseOr()
    {
        NodePtr first = ParseAnd();
        // A single term is returned without a chain node. "a or b and c" gives an Or with two
        // items, a and an And of b and c, because ParseAnd takes its whole chain first.
        if (!first || !IsWord("or"))
            return first;
        NodePtr chain = Make(NodeKind::Or);
        chain->Items.push_back(std::move(first));
        while (IsWord("or")) {
            ++m_i;
            NodePtr next = ParseAnd();
            if (!next)
                return nullptr;
            chain->Items.push_back(std::move(next));
        }
        return chain;
    }
    NodePtr ParseAnd()
    {
        NodePtr first = ParseNot();
        if (!first || !IsWord("and"))
            return first;
        NodePtr chain = Make(NodeKind::And);
        chain->Items.push_back(std::move(first));
        while (IsWord("and")) {
            ++m_i;
            NodePtr next = ParseNot();
            if (!next)
                return nullptr;
            chain->Items.push_back(std::move(next));
        }
        return chain;
    }
    NodePtr ParseNot()
    {
        if (IsWord("not")) {
            ++m_i;
            DepthGuard guard(m_depth);
            if (TooDeep())
                return nullptr;
            // NOT covers the whole comparison after it: NOT Qty = 1 negates Qty = 1, not Qty.
            // Repeated NOTs recurse, hence the guard.
            NodePtr inner = ParseNot();
            return inner ? Make(NodeKind::Not, inner) : nullptr;
        }
        return ParseCompare();
    }
    NodePtr ParseCompare()
    {
        // Takes at most one operator: in "1 < Qty < 5" the second "<" is left over and ParseAll
        // refuses it.
        NodePtr left = ParseValue();
        if (!left)
            return nullptr;
        if (Cur().Kind == TokKind::Op) {
            const QString op = Cur().Text;
            ++m_i;
            NodePtr right = ParseValue();
            if (!right)
                return nullptr;
            NodePtr n = Make(NodeKind::Compare, left, right);
            n->Op = op;
            return n;
        }
        bool negate = false;
        // NOT is consumed only when LIKE follows; otherwise it stays in place and is reported as
        // surplus.
        if (IsWord("not") && IsWordAt(m_i + 1, "like")) {
            negate = true;
            ++m_i;
        }
        if (IsWord("like")) {
            ++m_i;
            NodePtr right = ParseValue();
            if (!right)
                return nullptr;
            NodePtr n = Make(NodeKind::Like, left, right);
            n->Negate = negate;
            return n;
        }
        if (IsWord("is")) {
            ++m_i;
            bool isNot = false;
            if (IsWord("not")) {
                isNot = true;
                ++m_i;
            }
            if (!IsWord("null"))
                return Fail(QStringLiteral("过滤条件错误：第%1个字符处应为“NULL”！").arg(Cur().Pos));
            ++m_i;
            NodePtr n = Make(NodeKind::IsNull, left);
            n->Negate = isNot;
            return n;
        }
        // A value without an operator is accepted, which lets a condition in parentheses pass
        // through here to AND, OR and NOT.
        return left;
    }
    NodePtr ParseValue()
    {
        const Token t = Cur();
        switch (t.Kind) {
        case TokKind::Number: {
            bool ok = false;
            const double v = t.Text.toDouble(&ok);
            if (!ok)
                return Fail(
                    QStringLiteral("过滤条件错误：第%1个字符处的数字“%2”无效！").arg(t.Pos).arg(t.Text));
            ++m_i;
            NodePtr n = Make(NodeKind::Literal);
            n->Lit.K = Value::Number;
            n->Lit.Num = v;
            return n;
        }
        case TokKind::Text: {
            ++m_i;
            NodePtr n = Make(NodeKind::Literal);
            n->Lit.K = Value::Text;
            n->Lit.Str = t.Text;
            return n;
        }
        case TokKind::LParen: {
            ++m_i;
            DepthGuard guard(m_depth);
            if (TooDeep())
                return nullptr;
            NodePtr inner = ParseOr();
            if (!inner)
                return nullptr;
            if (Cur().Kind != TokKind::RParen)
                return Fail(QStringLiteral("过滤条件错误：第%1个字符处缺少“)”！").arg(Cur().Pos));
            ++m_i;
            return inner;
        }
        case TokKind::Bracket:
            ++m_i;
            return FieldNode(t);
        case TokKind::Ident: {
            // An identifier is never the last token, since End follows, so looking one ahead stays
            // in range. Without "(" after it, upper is an ordinary field name.
            if (m_t[m_i + 1].Kind == TokKind::LParen)
                return FunctionNode(t);
            if (IsWord("null")) {
                ++m_i;
                // A new node's Lit is null already. Because comparisons with null are false, "Qty
                // = null" matches no record; IS NULL is the test to use.
                return Make(NodeKind::Literal);
            }
            static const char* const reserved[] = {"and", "or", "not", "like", "is"};
            // A keyword here means the value before it is absent, as in "and Qty > 1"; a field of
            // that name has to be written in brackets.
            for (const char* w : reserved)
                if (IsWord(w))
                    return Fail(QStringLiteral("过滤条件错误：第%1个字符处的“%2”前缺少比较的值！")
                                    .arg(t.Pos)
                                    .arg(t.Text));
            ++m_i;
            return FieldNode(t);
        }
        case TokKind::End:
            return Fail(QStringLiteral("过滤条件错误：条件不完整！"));
        default:
            return Fail(
                QStringLiteral("过滤条件错误：第%1个字符处不应出现“%2”！").arg(t.Pos).arg(Describe(t)));
        }
    }
    NodePtr FieldNode(const Token& t)
    {
        // An unknown name fails now rather than at each record. The node keeps the index and not
        // the field pointer, and Eval asks the dataset for the field each time.
        const TField* f = m_ds.FindField(t.Text);
        if (!f)
            return Fail(QStringLiteral("过滤条件错误：不存在字段“%1”！").arg(t.Text));
        NodePtr n = Make(NodeKind::Field);
        n->FieldIndex = f->Index();
        n->FieldIsNumeric = TField::IsNumericType(f->DataType());
        return n;
    }
    NodePtr FunctionNode(const Token& t)
    {
        NodeKind k;
        if (t.Text.compare(QLatin1String("upper"), Qt::CaseInsensitive) == 0)
            k = NodeKind::Upper;
        else if (t.Text.compare(QLatin1String("lower"), Qt::CaseInsensitive) == 0)
            k = NodeKind::Lower;
        else if (t.Text.compare(QLatin1String("trim"), Qt::CaseInsensitive) == 0)
            k = NodeKind::Trim;
        else
            return Fail(QStringLiteral("过滤条件错误：不支持函数“%1”！").arg(t.Text));
        m_i += 2; // name and "("
        DepthGuard guard(m_depth);
        if (TooDeep())
            return nullptr;
        // Exactly one argument is read, and it may be a whole condition; a comma after it fails
        // the check for ")".
        NodePtr arg = ParseOr();
        if (!arg)
            return nullptr;
        if (Cur().Kind != TokKind::RParen)
            return Fail(QStringLiteral("过滤条件错误：第%1个字符处缺少“)”！").arg(Cur().Pos));
        ++m_i;
        return Make(k, arg);
    }

    const std::vector<Token>& m_t;
    const TDataSet& m_ds;
    size_t m_i = 0;
    int m_depth = 0;
};

// Iterative LIKE with backtracking on the last "%": linear in practice, no
// recursion depth to blow on long patterns.
bool LikeMatch(const QString& s, const QString& p)
{
    // starP is the place of the last "%" and starS the position in s where the rest of the pattern
    // was last tried. For "abac" against "%ac", "a" fits at 0 but "b" isn't "c", so the rest is
    // tried at 1 and then at 2, where "ac" fits to the end.
    int si = 0, pi = 0, starP = -1, starS = 0;
    while (si < s.size()) {
        if (pi < p.size() && p.at(pi) == QLatin1Char('%')) {
            starP = pi++;
            starS = si;
        } else if (pi < p.size() && (p.at(pi) == QLatin1Char('_') || p.at(pi) == s.at(si))) {
            ++si;
            ++pi;
        } else if (starP >= 0) {
            // Lets the last "%" swallow one more character and tries the pattern after it again.
            pi = starP + 1;
            si = ++starS;
        } else {
            return false;
        }
    }
    // What remains of the pattern must match nothing, which only "%" can: "ab" fits "ab%" but not
    // "ab_".
    while (pi < p.size() && p.at(pi) == QLatin1Char('%'))
        ++pi;
    return pi == p.size();
}

} // namespace filterexpression_detail

bool TFilterExpression::Like(const QString& AValue, const QString& APattern)
{
    return filterexpression_detail::LikeMatch(AValue, APattern);
}

// APredicate is assigned only on success, so a failed parse leaves the caller's earlier predicate
// as it was.
bool TFilterExpression::Parse(
    const QString& AText, const TDataSet& ADataSet, TDataSetFilterPredicate& APredicate, QString& AError)
{
    using namespace filterexpression_detail;
    AError.clear();
    std::vector<Token> tokens;
    if (!Tokenize(AText, tokens, AError))
        return false;
    // Only the End token is there: an empty or blank text is an error, not a filter that lets
    // everything through.
    if (tokens.size() == 1) {
        AError = QStringLiteral("过滤条件错误：条件为空！");
        return false;
    }
    Parser parser(tokens, ADataSet);
    NodePtr root = parser.ParseAll();
    if (!root) {
        AError = parser.Error.isEmpty() ? QStringLiteral("过滤条件错误！") : parser.Error;
        return false;
    }
    // The predicate shares ownership of the tree, which outlives the parser and tokens of this
    // call. Copies of it use the same tree, and Eval never changes it.
    APredicate = [root](TDataSet& ds) { return Truth(Eval(*root, ds)); };
    return true;
}
