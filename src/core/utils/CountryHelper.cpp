/*
 * Translates region codes into display names from a fixed table. The table is a list because its
 * order is the display order; name lookups go through a hash from code to row number, built from
 * it on the first call. Neither changes afterwards, so a new region needs only a new row, placed
 * where it should be shown.
 */
#include "utils/CountryHelper.h"

#include <QHash>

// The table is built on the first call and lives until the program ends, so callers may keep the
// reference.
const QList<CountryHelper::Country>& CountryHelper::countries() {
    // A few rows carry our own wording (ALL, CN, HK, TW, KR, AE); the rest are common short names.
    static const QList<Country> table = {
        {"ALL", "All", "全部"},           {"CN", "Mainland China", "中国大陆"},
        {"HK", "Hong Kong", "中国香港"},  {"TW", "Taiwan", "中国台湾"},
        {"SG", "Singapore", "新加坡"},    {"JP", "Japan", "日本"},
        {"KR", "Korea", "韩国"},          {"VN", "Vietnam", "越南"},
        {"MY", "Malaysia", "马来西亚"},   {"AE", "Dubai", "迪拜"},
        {"US", "United States", "美国"},  {"CA", "Canada", "加拿大"},
        {"GB", "United Kingdom", "英国"}, {"FR", "France", "法国"},
        {"TR", "Turkey", "土耳其"},       {"NZ", "New Zealand", "新西兰"},
        {"DE", "Germany", "德国"},        {"RU", "Russia", "俄罗斯"},
        {"IR", "Iran", "伊朗"},           {"PK", "Pakistan", "巴基斯坦"},
        {"TH", "Thailand", "泰国"},       {"MX", "Mexico", "墨西哥"},
        {"BR", "Brazil", "巴西"},         {"CL", "Chile", "智利"},
        {"AR", "Argentina", "阿根廷"},    {"PE", "Peru", "秘鲁"},
        {"PL", "Poland", "波兰"},         {"UA", "Ukraine", "乌克兰"},
        {"DK", "Denmark", "丹麦"},        {"FI", "Finland", "芬兰"},
        {"CH", "Switzerland", "瑞士"},    {"IS", "Iceland", "冰岛"},
        {"IE", "Ireland", "爱尔兰"},      {"LT", "Lithuania", "立陶宛"},
        {"NO", "Norway", "挪威"},         {"SE", "Sweden", "瑞典"},
        {"GR", "Greece", "希腊"},         {"IT", "Italy", "意大利"},
        {"MT", "Malta", "马耳他"},        {"PT", "Portugal", "葡萄牙"},
        {"RS", "Serbia", "塞尔维亚"},     {"SI", "Slovenia", "斯洛文尼亚"},
        {"AT", "Austria", "奥地利"},      {"BE", "Belgium", "比利时"},
        {"LU", "Luxembourg", "卢森堡"},   {"NL", "Netherlands", "荷兰"},
        {"PA", "Panama", "巴拿马"},       {"ES", "Spain", "西班牙"},
        {"AU", "Australia", "澳大利亚"},  {"ZA", "South Africa", "南非"},
        {"CO", "Colombia", "哥伦比亚"},   {"SA", "Saudi Arabia", "沙特阿拉伯"},
        {"NG", "Nigeria", "尼日利亚"},    {"ID", "Indonesia", "印度尼西亚"},
        {"PH", "Philippines", "菲律宾"},  {"MM", "Myanmar", "缅甸"},
        {"IN", "India", "印度"},          {"IL", "Israel", "以色列"},
    };
    return table;
}

QString CountryHelper::getCountryName(const QString& code, const QString& languageTag) {
    // Holds positions rather than copies of the rows, which is sound only because the table is
    // never altered. Codes must stay unique: with two rows for one code, insert() would keep the
    // later one.
    static const QHash<QString, qsizetype> index = [] {
        QHash<QString, qsizetype> byCode;
        for (qsizetype i = 0; i < countries().size(); ++i)
            byCode.insert(countries()[i].code, i);
        return byCode;
    }();
    const auto it = index.constFind(code);
    // Lets a caller show something for a region without a row: "XX" gives "XX", and so does "cn"
    // give "cn", as the rows are in capitals.
    if (it == index.constEnd())
        return code;
    const Country& row = countries()[*it];
    // "zh", "zh_CN" and "zh-Hant" all take the Chinese name; "ru", "vi" and an empty tag take the
    // English one.
    return languageTag.startsWith(u"zh") ? row.chinese : row.english;
}
