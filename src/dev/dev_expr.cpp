/*
 * Turns a short text such as "a.b(1).c" into a tree of nodes, runs it against live Qt objects and
 * puts the result into words. The parser deals with syntax only and touches no object; Eval then
 * walks the tree from a base object, reading properties and named children or calling meta-object
 * methods with converted arguments. Both stages keep their first error and stop. An empty error is
 * what marks success, because an invalid QVariant is also the ordinary value of null.
 */
#include "dev/dev_expr.h"

#include <QLineEdit>
#include <QMetaMethod>
#include <QMetaProperty>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QStringList>
#include <QVariantList>

// One step of an expression. A node starts as a Literal with an invalid value, which is how null
// is stored. Chains nest to the left: for "a.b(1).c" the root is the Member c, its object is the
// MemberCall b, and the object of that is the Name a.
struct DevExpr::Node {
    enum Kind { Literal, Name, Call, Member, MemberCall } kind = Literal;
    QVariant value;          // Literal
    QString name;            // Name, Call, Member, MemberCall
    NodePtr object;          // Member, MemberCall
    QList<NodePtr> args;     // Call, MemberCall
};

namespace {

using Node = DevExpr::Node;
using NodePtr = DevExpr::NodePtr;

// Recursive descent over one text: _expr reads a chain of dots, _primary reads what the chain
// starts with, and _args goes back to _expr for its arguments. _i only moves forward, and failures
// travel through _error.
class Parser {
public:
    explicit Parser(const QString& text) : _s(text) {}

    NodePtr parse_all(QString* error) {
        NodePtr n = _expr();
        _skip();
        // Text left over after a complete expression is an error: "a b" stops at b, and "2-1"
        // stops at the minus sign, since there are no operators.
        if (_error.isEmpty() && _i < _s.size())
            _fail(QStringLiteral("뜻밖의 글자 '%1'").arg(_s.at(_i)));
        *error = _error;
        return _error.isEmpty() ? n : nullptr;
    }

private:
    // Held by reference, so the text must outlive the parser.
    const QString& _s;
    qsizetype _i = 0;
    QString _error;

    void _fail(const QString& why) {
        // The first failure is the exact one and is kept. For "(" alone the missing expression is
        // reported, and the missing ")" noticed on the way out is dropped.
        if (_error.isEmpty())
            _error = QStringLiteral("%1 (위치 %2)").arg(why).arg(_i);
    }
    void _skip() {
        while (_i < _s.size() && _s.at(_i).isSpace())
            ++_i;
    }
    bool _eat(QChar c) {
        _skip();
        if (_i < _s.size() && _s.at(_i) == c) {
            ++_i;
            return true;
        }
        return false;
    }
    static bool _name_start(QChar c) { return c.isLetter() || c == u'_'; }
    // Gives an empty string and stays in place when no letter or underscore comes next.
    QString _name() {
        _skip();
        const qsizetype from = _i;
        if (_i < _s.size() && _name_start(_s.at(_i))) {
            while (_i < _s.size() && (_s.at(_i).isLetterOrNumber() || _s.at(_i) == u'_'))
                ++_i;
        }
        return _s.mid(from, _i - from);
    }
    // False only when no "(" comes next. After a syntax error the result is still true, so callers
    // have to look at _error.
    bool _args(QList<NodePtr>* out) {
        if (!_eat(u'('))
            return false;
        if (_eat(u')'))
            return true;
        while (_error.isEmpty()) {
            NodePtr a = _expr();
            if (!a)
                break;
            out->append(a);
            if (_eat(u')'))
                return true;
            if (!_eat(u',')) {
                _fail(QStringLiteral("',' 또는 ')'가 와야 합니다"));
                break;
            }
        }
        return true;
    }
    NodePtr _expr() {
        NodePtr n = _primary();
        while (n && _error.isEmpty() && _eat(u'.')) {
            auto member = std::make_shared<Node>();
            member->name = _name();
            if (member->name.isEmpty()) {
                _fail(QStringLiteral("'.' 뒤에 이름이 와야 합니다"));
                return nullptr;
            }
            member->object = n;
            _skip();
            member->kind = Node::Member;
            if (_i < _s.size() && _s.at(_i) == u'(') {
                member->kind = Node::MemberCall;
                _args(&member->args);
            }
            n = member;
        }
        return _error.isEmpty() ? n : nullptr;
    }
    NodePtr _primary() {
        _skip();
        if (_i >= _s.size()) {
            _fail(QStringLiteral("식이 끝났습니다"));
            return nullptr;
        }
        const QChar c = _s.at(_i);
        auto n = std::make_shared<Node>();
        if (c == u'(') {
            ++_i;
            NodePtr inner = _expr();
            if (!_eat(u')'))
                _fail(QStringLiteral("')'가 와야 합니다"));
            return _error.isEmpty() ? inner : nullptr;
        }
        if (c == u'"' || c == u'\'') {
            ++_i;
            QString text;
            while (_i < _s.size() && _s.at(_i) != c) {
                // A backslash takes the next character as it stands, so a quote can be part of the
                // text, while "\n" gives the letter n.
                if (_s.at(_i) == u'\\' && _i + 1 < _s.size())
                    ++_i;
                text.append(_s.at(_i++));
            }
            if (_i >= _s.size()) {
                _fail(QStringLiteral("따옴표가 닫히지 않았습니다"));
                return nullptr;
            }
            ++_i;
            n->value = text;
            return n;
        }
        if (c.isDigit() || c == u'-' || c == u'+') {
            const qsizetype from = _i++;
            while (_i < _s.size() && (_s.at(_i).isDigit() || _s.at(_i) == u'.'))
                ++_i;
            const QString num = _s.mid(from, _i - from);
            bool ok = false;
            if (!num.contains(u'.')) {
                const qlonglong v = num.toLongLong(&ok);
                // A whole number becomes an int when it fits, so it matches an int parameter
                // without conversion; 3000000000 stays a qlonglong. Beyond 64 bits toLongLong
                // fails and the number is refused.
                if (ok)
                    n->value = (v >= INT_MIN && v <= INT_MAX) ? QVariant(int(v)) : QVariant(v);
            } else {
                n->value = num.toDouble(&ok);
            }
            if (!ok) {
                _fail(QStringLiteral("수가 아닙니다: %1").arg(num));
                return nullptr;
            }
            return n;
        }
        if (_name_start(c)) {
            const QString name = _name();
            // The whole word is compared, so "trueish" is still a name. After a dot these words
            // are not special, because _expr reads member names itself.
            if (name == QLatin1String("true") || name == QLatin1String("false")) {
                n->value = name == QLatin1String("true");
                return n;
            }
            if (name == QLatin1String("null"))
                return n;
            n->name = name;
            n->kind = Node::Name;
            _skip();
            if (_i < _s.size() && _s.at(_i) == u'(') {
                n->kind = Node::Call;
                _args(&n->args);
            }
            return _error.isEmpty() ? n : nullptr;
        }
        _fail(QStringLiteral("뜻밖의 글자 '%1'").arg(c));
        return nullptr;
    }
};

// The object a variant points to, or null when it holds another type or a null pointer. Reading a
// subclass pointer as QObject* relies on Qt's rule that QObject is the first base class.
QObject* object_of(const QVariant& v) {
    if (v.metaType().flags() & QMetaType::PointerToQObject)
        return *static_cast<QObject* const*>(v.constData());
    return nullptr;
}

// Evaluates a tree and keeps the first error. Once it is set, run returns at once, so later steps
// have no effect on the objects.
struct Eval {
    QString error;

    QVariant fail(const QString& why) {
        if (error.isEmpty())
            error = why;
        return {};
    }

    // A property wins over a child of the same name. Children are found by objectName at any
    // depth, so a widget deep inside a window can be named directly.
    QVariant read(QObject* obj, const QString& name) {
        if (!obj)
            return fail(QStringLiteral("'%1'을(를) 읽을 객체가 없습니다").arg(name));
        const QMetaObject* meta = obj->metaObject();
        // What a hidden input holds (access keys, passwords) is never read out.
        if (auto* field = qobject_cast<QLineEdit*>(obj); field && field->echoMode() != QLineEdit::Normal &&
                                                         name != QLatin1String("echoMode"))
            return fail(QStringLiteral("숨긴 입력칸은 읽지 않습니다"));
        const int p = meta->indexOfProperty(name.toUtf8().constData());
        if (p >= 0)
            return meta->property(p).read(obj);
        if (QObject* child = obj->findChild<QObject*>(name))
            return QVariant::fromValue(child);
        return fail(QStringLiteral("%1에 '%2'이(가) 없습니다").arg(QString::fromLatin1(meta->className()), name));
    }

    QVariant call(QObject* obj, const QString& name, const QVariantList& args) {
        if (!obj)
            return fail(QStringLiteral("'%1'을(를) 부를 객체가 없습니다").arg(name));
        const QMetaObject* meta = obj->metaObject();
        const QByteArray wanted = name.toUtf8();
        // Runs backwards because a class's own methods are listed after the inherited ones, so the
        // subclass is tried first. The first overload whose arguments convert is taken: with
        // f(int) declared before f(QString), f(1) reaches f(QString), since an int converts to
        // text.
        for (int i = meta->methodCount() - 1; i >= 0; --i) {
            const QMetaMethod method = meta->method(i);
            if (method.name() != wanted || method.parameterCount() != args.size())
                continue;
            QVariantList converted;
            bool fits = true;
            for (int a = 0; a < args.size() && fits; ++a) {
                QVariant v = args.at(a);
                const QMetaType type = method.parameterMetaType(a);
                // A QVariant parameter takes the value as it is. Other types are converted in the
                // copy v, and one failed conversion moves the search on to the next method.
                if (type.id() != QMetaType::QVariant && v.metaType() != type && !v.convert(type))
                    fits = false;
                converted.append(v);
            }
            if (!fits)
                continue;
            QGenericArgument g[10];
            for (int a = 0; a < converted.size(); ++a) {
                const QMetaType type = method.parameterMetaType(a);
                // The generic arguments only point into converted, so that list must stay
                // unchanged until invoke has returned. A QVariant parameter needs the address of
                // the variant itself, other types the address of the value inside it.
                g[a] = type.id() == QMetaType::QVariant ? QGenericArgument("QVariant", &converted[a])
                                                        : QGenericArgument(type.name(), converted.at(a).constData());
            }
            const QMetaType ret_type = method.returnMetaType();
            QVariant ret;
            QGenericReturnArgument r;
            if (ret_type.isValid() && ret_type.id() != QMetaType::Void) {
                // A value of the return type is created first, so that invoke has somewhere to
                // write. A void method leaves ret invalid, which text_of shows as "null".
                ret = ret_type.id() == QMetaType::QVariant ? QVariant() : QVariant(ret_type);
                r = ret_type.id() == QMetaType::QVariant ? QGenericReturnArgument("QVariant", &ret)
                                                         : QGenericReturnArgument(ret_type.name(), ret.data());
            }
            // The direct connection runs the method before invoke returns, which the pointers to
            // local values require.
            const bool ok = method.invoke(obj, Qt::DirectConnection, r, g[0], g[1], g[2], g[3], g[4], g[5], g[6],
                                          g[7], g[8], g[9]);
            if (!ok)
                return fail(QStringLiteral("%1을(를) 부르지 못했습니다").arg(name));
            return ret;
        }
        return fail(QStringLiteral("%1에 인자 %2개의 '%3'이(가) 없습니다")
                        .arg(QString::fromLatin1(meta->className()))
                        .arg(args.size())
                        .arg(name));
    }

    QVariant run(const NodePtr& n, QObject* base) {
        if (!error.isEmpty())
            return {};
        switch (n->kind) {
        case Node::Literal:
            return n->value;
        case Node::Name:
            return read(base, n->name);
        case Node::Member: {
            const QVariant of = run(n->object, base);
            return error.isEmpty() ? read(object_of(of), n->name) : QVariant();
        }
        case Node::Call:
        case Node::MemberCall: {
            QObject* target = base;
            if (n->kind == Node::MemberCall) {
                // A value that holds no object gives a null target, which call then reports as an
                // error.
                target = object_of(run(n->object, base));
                if (!error.isEmpty())
                    return {};
            }
            QVariantList args;
            for (const NodePtr& a : n->args) {
                // Arguments are evaluated from base, not from the target: in "a.f(b)" the name b
                // is looked up in the same object as a.
                args.append(run(a, base));
                if (!error.isEmpty())
                    return {};
            }
            return call(target, n->name, args);
        }
        }
        return {};
    }
};

} // namespace

DevExpr::Parsed DevExpr::parse(const QString& text) {
    Parser p(text);
    Parsed out;
    out.root = p.parse_all(&out.error);
    return out;
}

// A null root, which parse returns after an error, is reported here. With a null base literals
// still evaluate, while names and plain calls give an error.
DevExpr::Result DevExpr::eval(const NodePtr& root, QObject* base) {
    Eval e;
    Result out;
    if (root)
        out.value = e.run(root, base);
    out.error = root ? e.error : QStringLiteral("식이 없습니다");
    return out;
}

QString DevExpr::text_of(const QVariant& v) {
    // Only an invalid value or a null object pointer becomes "null"; another type's null value
    // goes on and is worded by its type.
    if (!v.isValid() || v.isNull()) {
        if (!v.isValid() || v.metaType().flags() & QMetaType::PointerToQObject)
            return QStringLiteral("null");
    }
    if (QObject* obj = object_of(v))
        return obj->objectName().isEmpty() ? QString::fromLatin1(obj->metaObject()->className()) : obj->objectName();
    switch (v.metaType().id()) {
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QMetaType::QStringList:
    case QMetaType::QVariantList: {
        QStringList parts;
        // Items go through text_of again, so nested lists and objects are worded the same way: a
        // list of 1 and true gives "[1, true]".
        for (const QVariant& item : v.toList())
            parts.append(text_of(item));
        return u'[' + parts.join(QStringLiteral(", ")) + u']';
    }
    case QMetaType::QSize:
        return QStringLiteral("(%1, %2)").arg(v.toSize().width()).arg(v.toSize().height());
    case QMetaType::QPoint:
        return QStringLiteral("(%1, %2)").arg(v.toPoint().x()).arg(v.toPoint().y());
    case QMetaType::QRect: {
        const QRect r = v.toRect();
        return QStringLiteral("(%1, %2, %3, %4)").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
    }
    default:
        break;
    }
    if (v.canConvert<QString>())
        return v.toString();
    // A value with no text form is shown by its type name, so the caller still learns what came
    // back.
    return QString::fromLatin1(v.typeName());
}
