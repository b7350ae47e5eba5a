/*
 * Keeps the table of regions and answers lookups, names and sort order from it. all() owns the
 * rows for the life of the program; find() indexes them by code and alias, and findExact() narrows
 * that to the code exactly as written. The order functions do not read the table: they work on
 * plain codes and two short lists of leading regions, one for the node list and one for the node
 * sheet.
 */
#include "model/Regions.h"

#include <QHash>

namespace regions {

// The code is used as given, without lookup or case change, so pass the table's spelling: "hk" and
// "HK" give different tags, and the alias "UK" does not become "GB".
QString tagOf(const QString& code) {
    return code + kRegionTagSuffix;
}

// Picks a name by exact language code, with English for everything else. A longer tag such as
// "zh_CN" matches none of the three and so gives English; callers must cut it down to "zh" first.
QString Names::in(const QString& language) const {
    if (language == u"zh")
        return chinese;
    if (language == u"vi")
        return vietnamese;
    if (language == u"ru")
        return russian;
    return english;
}

// Rows are read by position, and empty braces mean the region has no name in that place. "IR" has
// a node title but no sheet name; "RO" has a sheet name but no title, so
// CountryHelper::countries() skips it and getCountryName() returns "RO" itself. The last, optional
// name is for the region setting, and only "CN" and "OTHER" have one. Row order matters, since
// countries() lists titled regions in this order. Codes and aliases must be upper case and unique
// across all rows, or find() will miss or mix them up.
const QList<Region>& all() {
    // The node titles keep a few names of our own (ALL, CN, HK, TW, KR, AE); the node sheet
    // words some of those differently on purpose (China, South Korea, UAE, All Regions).
    static const QList<Region> table{
        // code, aliases, node title {Chinese, English}, node sheet name {entry, en, zh, vi, ru}
        {"ALL",
         {},
         {"全部", "All"},
         {"country_all_regions", "All Regions", "全部地区", "Tất cả", "Все регионы"}},
        {"CN",
         {},
         {"中国大陆", "Mainland China"},
         {"country_china", "China", "中国", "Trung Quốc", "Китай"},
         {"region_mainland_china", "Mainland China", "中国大陆", "Trung Quốc", "Китай"}},
        {"HK",
         {},
         {"中国香港", "Hong Kong"},
         {"country_hong_kong", "Hong Kong", "中国香港", "Hồng Kông", "Гонконг"}},
        {"TW", {}, {"中国台湾", "Taiwan"}, {"country_taiwan", "Taiwan", "中国台湾", "Đài Loan", "Тайвань"}},
        {"SG",
         {},
         {"新加坡", "Singapore"},
         {"country_singapore", "Singapore", "新加坡", "Singapore", "Сингапур"}},
        {"JP", {}, {"日本", "Japan"}, {"country_japan", "Japan", "日本", "Nhật Bản", "Япония"}},
        {"KR",
         {},
         {"韩国", "Korea"},
         {"country_south_korea", "South Korea", "韩国", "Hàn Quốc", "Южная Корея"}},
        {"VN", {}, {"越南", "Vietnam"}, {"country_vietnam", "Vietnam", "越南", "Việt Nam", "Вьетнам"}},
        {"MY",
         {},
         {"马来西亚", "Malaysia"},
         {"country_malaysia", "Malaysia", "马来西亚", "Malaysia", "Малайзия"}},
        {"AE", {}, {"迪拜", "Dubai"}, {"country_uae", "UAE", "阿联酋", "UAE", "ОАЭ"}},
        {"US",
         {},
         {"美国", "United States"},
         {"country_united_states", "United States", "美国", "Mỹ", "США"}},
        {"CA", {}, {"加拿大", "Canada"}, {"country_canada", "Canada", "加拿大", "Canada", "Канада"}},
        {"GB",
         {"UK"},
         {"英国", "United Kingdom"},
         {"country_united_kingdom", "United Kingdom", "英国", "Vương quốc Anh", "Великобритания"}},
        {"FR", {}, {"法国", "France"}, {"country_france", "France", "法国", "Pháp", "Франция"}},
        {"TR", {}, {"土耳其", "Turkey"}, {"country_turkey", "Turkey", "土耳其", "Thổ Nhĩ Kỳ", "Турция"}},
        {"NZ",
         {},
         {"新西兰", "New Zealand"},
         {"country_new_zealand", "New Zealand", "新西兰", "New Zealand", "Новая Зеландия"}},
        {"DE", {}, {"德国", "Germany"}, {"country_germany", "Germany", "德国", "Đức", "Германия"}},
        {"RU", {}, {"俄罗斯", "Russia"}, {"country_russia", "Russia", "俄罗斯", "Nga", "Россия"}},
        {"IR", {}, {"伊朗", "Iran"}},
        {"PK", {}, {"巴基斯坦", "Pakistan"}},
        {"TH", {}, {"泰国", "Thailand"}, {"country_thailand", "Thailand", "泰国", "Thái Lan", "Таиланд"}},
        {"MX", {}, {"墨西哥", "Mexico"}, {"country_mexico", "Mexico", "墨西哥", "Mexico", "Мексика"}},
        {"BR", {}, {"巴西", "Brazil"}, {"country_brazil", "Brazil", "巴西", "Brazil", "Бразилия"}},
        {"CL", {}, {"智利", "Chile"}, {"country_chile", "Chile", "智利", "Chile", "Чили"}},
        {"AR",
         {},
         {"阿根廷", "Argentina"},
         {"country_argentina", "Argentina", "阿根廷", "Argentina", "Аргентина"}},
        {"PE", {}, {"秘鲁", "Peru"}, {"country_peru", "Peru", "秘鲁", "Peru", "Перу"}},
        {"PL", {}, {"波兰", "Poland"}, {"country_poland", "Poland", "波兰", "Ba Lan", "Польша"}},
        {"UA", {}, {"乌克兰", "Ukraine"}, {"country_ukraine", "Ukraine", "乌克兰", "Ukraina", "Украина"}},
        {"DK", {}, {"丹麦", "Denmark"}, {"country_denmark", "Denmark", "丹麦", "Đan Mạch", "Дания"}},
        {"FI", {}, {"芬兰", "Finland"}, {"country_finland", "Finland", "芬兰", "Phần Lan", "Финляндия"}},
        {"CH",
         {},
         {"瑞士", "Switzerland"},
         {"country_switzerland", "Switzerland", "瑞士", "Thụy Sĩ", "Швейцария"}},
        {"IS", {}, {"冰岛", "Iceland"}, {"country_iceland", "Iceland", "冰岛", "Iceland", "Исландия"}},
        {"IE", {}, {"爱尔兰", "Ireland"}, {"country_ireland", "Ireland", "爱尔兰", "Ireland", "Ирландия"}},
        {"LT", {}, {"立陶宛", "Lithuania"}},
        {"NO", {}, {"挪威", "Norway"}, {"country_norway", "Norway", "挪威", "Na Uy", "Норвегия"}},
        {"SE", {}, {"瑞典", "Sweden"}, {"country_sweden", "Sweden", "瑞典", "Thụy Điển", "Швеция"}},
        {"GR", {}, {"希腊", "Greece"}, {"country_greece", "Greece", "希腊", "Hy Lạp", "Греция"}},
        {"IT", {}, {"意大利", "Italy"}, {"country_italy", "Italy", "意大利", "Ý", "Италия"}},
        {"MT", {}, {"马耳他", "Malta"}},
        {"PT",
         {},
         {"葡萄牙", "Portugal"},
         {"country_portugal", "Portugal", "葡萄牙", "Bồ Đào Nha", "Португалия"}},
        {"RS", {}, {"塞尔维亚", "Serbia"}},
        {"SI", {}, {"斯洛文尼亚", "Slovenia"}},
        {"AT", {}, {"奥地利", "Austria"}, {"country_austria", "Austria", "奥地利", "Áo", "Австрия"}},
        {"BE", {}, {"比利时", "Belgium"}, {"country_belgium", "Belgium", "比利时", "Bỉ", "Бельгия"}},
        {"LU", {}, {"卢森堡", "Luxembourg"}},
        {"NL",
         {},
         {"荷兰", "Netherlands"},
         {"country_netherlands", "Netherlands", "荷兰", "Hà Lan", "Нидерланды"}},
        {"PA", {}, {"巴拿马", "Panama"}},
        {"ES", {}, {"西班牙", "Spain"}, {"country_spain", "Spain", "西班牙", "Tây Ban Nha", "Испания"}},
        {"AU",
         {},
         {"澳大利亚", "Australia"},
         {"country_australia", "Australia", "澳大利亚", "Úc", "Австралия"}},
        {"ZA",
         {},
         {"南非", "South Africa"},
         {"country_south_africa", "South Africa", "南非", "Nam Phi", "ЮАР"}},
        {"CO",
         {},
         {"哥伦比亚", "Colombia"},
         {"country_colombia", "Colombia", "哥伦比亚", "Colombia", "Колумбия"}},
        {"SA",
         {},
         {"沙特阿拉伯", "Saudi Arabia"},
         {"country_saudi_arabia", "Saudi Arabia", "沙特阿拉伯", "Ả Rập Xê Út", "Саудовская Аравия"}},
        {"NG", {}, {"尼日利亚", "Nigeria"}},
        {"ID",
         {"IDN"},
         {"印度尼西亚", "Indonesia"},
         {"country_indonesia", "Indonesia", "印度尼西亚", "Indonesia", "Индонезия"}},
        {"PH",
         {},
         {"菲律宾", "Philippines"},
         {"country_philippines", "Philippines", "菲律宾", "Philippines", "Филиппины"}},
        {"MM", {}, {"缅甸", "Myanmar"}},
        {"IN", {}, {"印度", "India"}, {"country_india", "India", "印度", "Ấn Độ", "Индия"}},
        {"IL", {}, {"以色列", "Israel"}, {"country_israel", "Israel", "以色列", "Israel", "Израиль"}},

        // Named by the node sheet only.
        {"AUTO", {}, {}, {"country_auto", "Auto", "自动", "Tự động", "Авто"}},
        {"RO", {}, {}, {"country_romania", "Romania", "罗马尼亚", "Romania", "Румыния"}},
        {"CZ", {}, {}, {"country_czech_republic", "Czech Republic", "捷克", "Cộng hòa Séc", "Чехия"}},
        {"HU", {}, {}, {"country_hungary", "Hungary", "匈牙利", "Hungary", "Венгрия"}},
        {"BG", {}, {}, {"country_bulgaria", "Bulgaria", "保加利亚", "Bulgaria", "Болгария"}},
        {"EG", {}, {}, {"country_egypt", "Egypt", "埃及", "Ai Cập", "Египет"}},
        {"KZ", {}, {}, {"country_kazakhstan", "Kazakhstan", "哈萨克斯坦", "Kazakhstan", "Казахстан"}},

        // Everywhere outside mainland China, as the region setting offers it.
        {"OTHER", {}, {}, {}, {"region_other", "Other Regions", "其他地区", "Khu vực khác", "Другие"}},
    };
    return table;
}

// Looks a region up in any letter case, by code or alias: "uk" becomes "UK", which leads to the
// "GB" row. Unknown codes give a null pointer, so callers must check. The pointer refers into the
// static table and stays valid; it must not be deleted.
const Region* find(const QString& code) {
    // Built once, on the first call. It stores the addresses of rows, which holds only because the
    // table is constant and never grows or moves after it is built.
    static const QHash<QString, const Region*> byCode = [] {
        QHash<QString, const Region*> index;
        for (const Region& region : all()) {
            // A later insert replaces an earlier one with the same key, so an alias equal to
            // another region's code would silently redirect that code.
            index.insert(region.code, &region);
            for (const QString& alias : region.aliases)
                index.insert(alias, &region);
        }
        return index;
    }();
    return byCode.value(code.toUpper(), nullptr);
}

// Accepts only the table's own spelling. find() does the search, then the row's code is compared
// with the input: "GB" passes, while "gb" and the alias "UK" find the row but give null.
const Region* findExact(const QString& code) {
    const Region* region = find(code);
    return region && region->code == code ? region : nullptr;
}

// Gives the codes that go ahead of all others, in rank order. Positions in these lists are the
// ranks comesBefore() compares, so moving an entry changes the sorting. Codes must be written as
// in the table, because the search there is case-sensitive.
const QStringList& leadingCodes(Order order) {
    // JP and SG come last among the node list's leading regions, not second and third.
    static const QStringList nodeList{"HK", "TW", "VN", "MY", "KR", "US", "CA",
                                      "GB", "FR", "TR", "AE", "NZ", "JP", "SG"};
    static const QStringList nodeSheet{"HK", "SG", "JP", "TW", "VN", "KR", "AU"};
    return order == Order::NodeList ? nodeList : nodeSheet;
}

// Orders two codes for sorting: listed regions first by rank, then the rest alphabetically. Equal
// codes give false in every branch, as std::sort requires of a comparison.
bool comesBefore(Order order, const QString& a, const QString& b) {
    const QStringList& leading = leadingCodes(order);
    // indexOf gives -1 for a code that is not listed, so a rank of 0 or more means leading. In the
    // node list "HK" is 0 and "JP" is 12, while "AU" is -1 there but 6 in the node sheet.
    const qsizetype rankA = leading.indexOf(a), rankB = leading.indexOf(b);
    if (rankA >= 0 && rankB >= 0)
        return rankA < rankB;
    // Exactly one of the two is leading, and it wins whatever the letters say: in the node list
    // "SG" comes before "BE", though it is last among the leading codes.
    if ((rankA >= 0) != (rankB >= 0))
        return rankA >= 0;
    // Neither is leading, so the codes themselves decide, not the displayed names: "CH"
    // (Switzerland) comes before "DE" (Germany) in every language.
    return a < b;
}

} // namespace regions
