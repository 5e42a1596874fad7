// A class, struct, enum or type alias of a namespace is one thing in the whole program. Two different
// definitions under one name (a report base in one folder and another in a second, a compilation's
// selection and a print's) compile, because no source sees both, and link, because inline members and
// virtual tables of one name are merged: which of the two a call reaches is the linker's choice. So the
// program's sources are searched for names defined twice. Types inside an anonymous namespace, a class
// or a function are the file's or the enclosing type's own and are not counted; an alias may be
// repeated word for word.

#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <cctype>
#include <map>
#include <regex>
#include <string>
#include <vector>

namespace {

struct Definition {
    std::string name;     // with its namespaces, "dv::DeclarationReport"
    std::string meaning;  // an alias's type; empty for a class, struct, union or enum
    int line;
};

// The code without comments, string and character literals and preprocessor lines; line ends stay, so
// line numbers still hold.
std::string CodeOnly(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    const size_t n = text.size();
    bool lineStart = true;
    auto identifierChar = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; };
    for (size_t i = 0; i < n;) {
        const char c = text[i];
        if (c == '\n') {
            out += '\n';
            lineStart = true;
            ++i;
            continue;
        }
        if (lineStart && c == '#') {  // a preprocessor line, with its continuations
            while (i < n && text[i] != '\n') {
                if (text[i] == '\\' && i + 1 < n && text[i + 1] == '\n') {
                    out += '\n';
                    i += 2;
                    continue;
                }
                ++i;
            }
            continue;
        }
        if (!std::isspace(static_cast<unsigned char>(c))) lineStart = false;
        if (c == '/' && i + 1 < n && text[i + 1] == '/') {
            while (i < n && text[i] != '\n') ++i;
            continue;
        }
        if (c == '/' && i + 1 < n && text[i + 1] == '*') {
            i += 2;
            while (i + 1 < n && !(text[i] == '*' && text[i + 1] == '/')) {
                if (text[i] == '\n') out += '\n';
                ++i;
            }
            i += 2;
            out += ' ';
            continue;
        }
        if (c == 'R' && i + 1 < n && text[i + 1] == '"' && (i == 0 || !identifierChar(text[i - 1]) ||
                                                           text[i - 1] == 'u' || text[i - 1] == '8' ||
                                                           text[i - 1] == 'L' || text[i - 1] == 'U')) {
            const size_t open = text.find('(', i + 2);
            const std::string end = ")" + text.substr(i + 2, open - i - 2) + "\"";
            const size_t close = text.find(end, open);
            for (size_t k = i; k < close && k < n; ++k)
                if (text[k] == '\n') out += '\n';
            i = close == std::string::npos ? n : close + end.size();
            out += "\"\"";
            continue;
        }
        // A quote after a digit separates digits (1'000); any other opens a character literal.
        if (c == '"' || (c == '\'' && !(i > 0 && std::isxdigit(static_cast<unsigned char>(text[i - 1]))))) {
            ++i;
            while (i < n && text[i] != c) i += text[i] == '\\' ? 2 : 1;
            ++i;
            out += "\"\"";
            continue;
        }
        out += c;
        ++i;
    }
    return out;
}

// The types and aliases a source defines in named namespaces (or the global one), outside any class,
// function or anonymous namespace.
std::vector<Definition> NamespaceScopeDefinitions(const std::string& source) {
    static const std::regex namespaceHead(R"(^\s*(?:inline\s+)?namespace\b\s*([\w:]*)\s*$)");
    // The head of a type definition ends where its body opens: "... class Name final : public Base".
    static const std::regex typeHead(
        R"(\b(?:class|struct|union|enum(?:\s+class|\s+struct)?)\s+(?:\[\[[^\]]*\]\]\s*)?(\w+)(?:\s+final)?\s*(?::(?!:)[^;]*)?$)");
    static const std::regex aliasStatement(R"(^\s*(?:template\s*<[^;]*>\s*)?using\s+(\w+)\s*=\s*([^;]*?)\s*$)");
    static const std::regex typedefStatement(R"(^\s*typedef\s+([^;]*?)\s*\b(\w+)\s*$)");
    auto collapse = [](const std::string& text) {
        std::string out;
        for (const char ch : text) {
            const bool blank = std::isspace(static_cast<unsigned char>(ch));
            if (!blank) out += ch;
            else if (!out.empty() && out.back() != ' ') out += ' ';
        }
        if (!out.empty() && out.back() == ' ') out.pop_back();
        return out;
    };

    struct Scope {
        std::string name;  // a named namespace's name; empty for anything else
        bool named;
    };
    std::vector<Scope> scopes;
    std::vector<Definition> found;
    const std::string code = CodeOnly(source);
    std::string statement;
    int line = 1, statementLine = 1;
    auto atNamespaceScope = [&] {
        for (const Scope& s : scopes)
            if (!s.named) return false;
        return true;
    };
    auto qualified = [&](const std::string& name) {
        std::string q;
        for (const Scope& s : scopes) q += s.name + "::";
        return q + name;
    };
    for (const char c : code) {
        if (c == '\n') ++line;
        if (c != '{' && c != '}' && c != ';') {
            if (statement.find_first_not_of(" \t\n") == std::string::npos) statementLine = line;
            statement += c;
            continue;
        }
        // The patterns only run where their keyword is, and a type's head is looked for in the end of a
        // long statement only: the regular expressions recurse by the length of what they read.
        const std::string s = collapse(statement);
        const std::string tail = s.size() > 400 ? s.substr(s.size() - 400) : s;
        auto has = [&](const char* word) { return s.find(word) != std::string::npos; };
        std::smatch m;
        if (c == '{') {
            if (has("namespace") && std::regex_search(s, m, namespaceHead)) {
                scopes.push_back({m[1].str(), !m[1].str().empty()});
            } else {
                if (atNamespaceScope() && (has("class") || has("struct") || has("union") || has("enum")) &&
                    std::regex_search(tail, m, typeHead))
                    found.push_back({qualified(m[1].str()), std::string(), statementLine});
                scopes.push_back({std::string(), false});
            }
        } else if (c == '}') {
            if (!scopes.empty()) scopes.pop_back();
        } else if (atNamespaceScope()) {
            if (has("using") && std::regex_search(s, m, aliasStatement))
                found.push_back({qualified(m[1].str()), m[2].str(), statementLine});
            else if (has("typedef") && std::regex_search(s, m, typedefStatement))
                found.push_back({qualified(m[2].str()), m[1].str(), statementLine});
        }
        statement.clear();
    }
    return found;
}

TEST(NamesDefinedOnce, TheSearchFindsTheDefinitionsThatCount) {
    struct Case {
        const char* name;
        const char* source;
        std::vector<std::string> found;  // "name" or "name = meaning"
    };
    const Case cases[] = {
        {"a class with a base", "namespace dv {\nclass Report : public Base {\n int x;\n};\n}", {"dv::Report"}},
        {"struct, enum and enum class", "namespace dv { struct A { }; enum B { b1 }; enum class C : int { c1 }; }",
         {"dv::A", "dv::B", "dv::C"}},
        {"a final class of a nested namespace", "namespace dv::law { class Table final { }; }", {"dv::law::Table"}},
        {"a namespace in a namespace", "namespace dv { namespace derived { struct Row {}; } }", {"dv::derived::Row"}},
        {"a class template", "namespace dv { template <class T> class Holder { T t; }; }", {"dv::Holder"}},
        {"aliases", "namespace dv { using Values = std::map<QString, QVariant>; typedef int Count; }",
         {"dv::Values = std::map<QString, QVariant>", "dv::Count = int"}},
        {"forward declarations and friends", "namespace dv { class A; struct B; enum class C : int; }", {}},
        {"an anonymous namespace", "namespace dv { namespace { struct Local {}; using L = int; } }", {}},
        {"nested in a class", "namespace dv { class Outer { struct Inner { }; using I = int; }; }", {"dv::Outer"}},
        {"inside a function", "namespace dv { void f() { struct Restore { } r{}; using R = int; } }", {}},
        {"comments, strings and characters",
         "namespace dv {\n// class Commented {\n/* struct Hidden { */\nconst char* s = \"class Quoted {\";\n"
         "const char k = '{';\nconst char* r = R\"(struct Raw {)\";\nstruct Real {};\n}",
         {"dv::Real"}},
        {"a preprocessor line", "#define DV_MAKE struct Macro {\nnamespace dv { struct After {}; }", {"dv::After"}},
        {"a global class", "class TopLevel { };", {"TopLevel"}},
        {"a variable with a braced value", "namespace dv { const Case cases[] = {{1}, {2}}; struct Next {}; }",
         {"dv::Next"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> found;
        for (const Definition& d : NamespaceScopeDefinitions(c.source))
            found.push_back(d.meaning.empty() ? d.name : d.name + " = " + d.meaning);
        EXPECT_EQ(found, c.found) << c.name;
    }
    // Line numbers count from the top of the file, through comments and strings.
    const auto defs = NamespaceScopeDefinitions("// one\n/* two\nthree */\nnamespace dv {\n\nstruct Five {};\n}");
    ASSERT_EQ(defs.size(), 1u);
    EXPECT_EQ(defs[0].line, 6);
}

TEST(NamesDefinedOnce, NoNameOfTheProgramIsDefinedTwice) {
    const QString root = QStringLiteral(DV_SOURCE_DIR);
    std::map<std::string, std::vector<std::pair<std::string, Definition>>> byName;
    int files = 0;
    QDirIterator it(root, {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        ++files;
        const std::string relative = path.mid(root.size() + 1).toStdString();
        for (const Definition& d : NamespaceScopeDefinitions(file.readAll().toStdString()))
            byName[d.name].push_back({relative, d});
    }
    EXPECT_GT(files, 100) << "the program's sources were not found under " << root.toStdString();
    EXPECT_GT(byName.size(), 300u) << "the search found too few definitions to be reading the sources";

    std::string twice;
    for (const auto& [name, places] : byName) {
        bool sameAlias = true;  // an alias repeated with the same type means the same thing
        for (const auto& [file, d] : places)
            if (d.meaning.empty() || d.meaning != places.front().second.meaning) sameAlias = false;
        if (places.size() < 2 || sameAlias) continue;
        twice += name + ":";
        for (const auto& [file, d] : places) twice += " " + file + ":" + std::to_string(d.line);
        twice += "\n";
    }
    EXPECT_EQ(twice, "") << "names defined more than once in the program";
}

}  // namespace
