#pragma once

#include <QObject>
#include <QString>
#include <QVariant>
#include <memory>

// The small expression language of the debug hooks' OFFICE_DO, over Qt's meta-object system:
//   expr    := primary ('.' name [args])*
//   primary := literal | name [args] | '(' expr ')'
//   args    := '(' [expr (',' expr)*] ')'
//   literal := "text" | 'text' | number | true | false | null
// A bare name is read on the base object; on any object a name is, in this order, a property of it,
// then a child object of that object name (anywhere below it). A call is an invokable method, slot or
// signal of that name and argument count; the arguments are converted to its parameter types.
class DevExpr {
public:
    struct Node;
    using NodePtr = std::shared_ptr<const Node>;

    // A parsed expression, or the parser's error text.
    struct Parsed {
        NodePtr root;
        QString error;
    };
    [[nodiscard]] static Parsed parse(const QString& text);

    struct Result {
        QVariant value;
        QString error; // empty when the evaluation went through
    };
    [[nodiscard]] static Result eval(const NodePtr& root, QObject* base);

    // The plain text form of a value: true/false, decimal numbers, an object by its object name (its
    // class name when it has none), a list as [a, b], nothing as null.
    [[nodiscard]] static QString text_of(const QVariant& v);
};
