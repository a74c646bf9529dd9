/*
 * Fills an open data file with generated but plausible rows for a vehicle fleet. The data flows
 * one way: Generator writes the lookup lists, drivers and vehicles first and remembers the people
 * and plates in its World, then the movement tables draw their dates, vehicles and names from that
 * World. Rng supplies the random choices and TableWriter turns each finished row into an insert.
 * With the same seed, options and reference date the draws repeat exactly, so the order of the
 * draws is part of the result: moving, adding or removing one changes what follows it in its
 * stream.
 */
#include "logic/sampledata.h"

#include <QDateTime>
#include <QSet>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <random>
#include <vector>

#include "engine/connection.h"
#include "engine/error.h"
#include "engine/value.h"
#include "logic/schema.h"

namespace logic {

namespace {

using engine::Value;
using Row = std::vector<Value>;

QString u(const char* s) {
  return QString::fromUtf8(s);
}

// Converts the byte literals of the source to QStrings once, so that the picks made later for each
// row only read from ready lists.
QStringList utf8List(std::initializer_list<const char*> items) {
  QStringList out;
  for (const char* s : items) out << QString::fromUtf8(s);
  return out;
}

const QString kEmpty = QStringLiteral("");

// Amounts are computed as whole cents and become yuan only here, at the last step, so sums and
// products stay exact until then. For example 12345 cents becomes 123.45.
Value money(qint64 cents) {
  return Value(double(cents) / 100.0);
}

// Draws from std::mt19937 by our own arithmetic: the standard distributions
// differ between library implementations, these do not. Each table draws
// from a stream of its own, so the rows of one table do not depend on how
// many rows another table received.
class Rng {
 public:
  // The stream number goes into the seed sequence beside the user's seed. Two tables therefore get
  // unrelated sequences from one seed, and the same pair gives the same sequence on each run.
  Rng(std::uint32_t seed, std::uint32_t stream) {
    std::seed_seq s{seed, stream};
    g_.seed(s);
  }
  // lo..hi, both inclusive.
  qint64 between(qint64 lo, qint64 hi) {
    // The two draws are separate statements because the order of evaluation inside one expression
    // is not fixed, and swapped halves would give other numbers. Together they make 64 bits, so
    // the modulo's bias towards low values is negligible for the small spans used here.
    const std::uint64_t high = g_();
    const std::uint64_t low = g_();
    // Requires lo <= hi. With hi one below lo the span becomes 0 and the modulo divides by zero,
    // so callers clamp their ranges first. lo == hi is fine: the span is 1 and the result is lo,
    // though two draws are still consumed.
    const std::uint64_t span = std::uint64_t(hi - lo) + 1;
    return lo + qint64(((high << 32) | low) % span);
  }
  // n must be at least 1, which makes a non-empty list a precondition of pick, chars and pickOf as
  // well.
  int index(qsizetype n) { return int(between(0, qint64(n) - 1)); }
  // Compares a draw of 0 to 99 with p, so 0 never succeeds, 100 always does, and 85 succeeds for
  // the 85 values 0 to 84.
  bool percent(int p) { return between(0, 99) < p; }
  const QString& pick(const QStringList& l) { return l[index(l.size())]; }
  // An index drawn with the given weights.
  int weighted(std::initializer_list<int> weights) {
    // Walks the weights, taking each off the draw until the rest falls inside one. With the
    // weights 2, 15, 30 and a draw of 20, the rest goes 20, 18, 3, and 3 < 30 gives index 2. The
    // weights must add up to at least 1.
    int total = 0;
    for (int w : weights) total += w;
    int x = int(between(0, total - 1));
    int i = 0;
    for (int w : weights) {
      if (x < w) return i;
      x -= w;
      ++i;
    }
    // Not reached with non-negative weights, since the draw is below their total; it gives the
    // function a value on every path.
    return i - 1;
  }
  QString chars(const QString& alphabet, int n) {
    QString s;
    s.reserve(n);
    for (int i = 0; i < n; ++i) s += alphabet[index(alphabet.size())];
    return s;
  }

 private:
  std::mt19937 g_;
};

const QString kDigits = QStringLiteral("0123456789");
// Plate and chassis letters leave out I and O (and Q for chassis numbers).
const QString kPlateLetters = QStringLiteral("ABCDEFGHJKLMNPQRSTUVWXYZ");
const QString kVinChars = QStringLiteral("ABCDEFGHJKLMNPRSTUVWXYZ0123456789");

// One car model with the values that belong together, so that a vehicle row never mixes the seats
// of one model with the price of another. Load, seats and consumption are text because they go
// into the row as text.
struct ModelSpec {
  const char* brand;
  const char* model;
  const char* type;
  const char* seats;
  const char* load;
  const char* consumption;
  int priceLow;  // in thousands of yuan
  int priceHigh;
};

const ModelSpec kModels[] = {
    {"大众", "帕萨特", "轿车", "5", "0.5", "8.5", 180, 260},
    {"大众", "桑塔纳", "轿车", "5", "0.5", "7.2", 90, 130},
    {"大众", "途观", "越野车", "5", "0.6", "9.0", 200, 300},
    {"丰田", "凯美瑞", "轿车", "5", "0.5", "7.8", 180, 270},
    {"丰田", "普拉多", "越野车", "7", "0.7", "12.5", 450, 600},
    {"丰田", "考斯特", "客车", "23", "2.0", "16.0", 500, 700},
    {"本田", "雅阁", "轿车", "5", "0.5", "7.5", 170, 250},
    {"别克", "GL8", "商务车", "7", "0.7", "10.5", 230, 350},
    {"日产", "天籁", "轿车", "5", "0.5", "8.0", 180, 250},
    {"东风", "多利卡", "货车", "3", "5", "14.0", 100, 160},
    {"解放", "J6", "货车", "3", "15", "28.0", 250, 400},
    {"五菱", "荣光", "面包车", "7", "0.8", "7.8", 40, 60},
    {"长城", "风骏", "皮卡", "5", "1", "9.5", 80, 120},
    {"金杯", "海狮", "面包车", "11", "1", "11.0", 90, 150},
    {"江铃", "全顺", "客车", "15", "1.5", "11.5", 150, 250},
    {"比亚迪", "宋", "越野车", "5", "0.5", "6.5", 150, 220},
};

// Ties the parts of a driver's origin together: the identity number, home address, telephone
// prefix and school or police office of one driver come from one Region. The code must have six
// digits, as idNumber counts on 17 characters before the check character.
struct Region {
  const char* code;
  const char* origin;   // 籍贯
  const char* address;  // start of a home address
  const char* areaCode;
  const char* city;
};

const Region kRegions[] = {
    {"110101", "北京", "北京市东城区", "010", "北京"},
    {"110105", "北京", "北京市朝阳区", "010", "北京"},
    {"120101", "天津", "天津市和平区", "022", "天津"},
    {"130102", "河北石家庄", "河北省石家庄市长安区", "0311", "石家庄"},
    {"310101", "上海", "上海市黄浦区", "021", "上海"},
    {"320102", "江苏南京", "江苏省南京市玄武区", "025", "南京"},
    {"330106", "浙江杭州", "浙江省杭州市西湖区", "0571", "杭州"},
    {"370102", "山东济南", "山东省济南市历下区", "0531", "济南"},
    {"420102", "湖北武汉", "湖北省武汉市江岸区", "027", "武汉"},
    {"440106", "广东广州", "广东省广州市天河区", "020", "广州"},
    {"510104", "四川成都", "四川省成都市锦江区", "028", "成都"},
    {"610102", "陕西西安", "陕西省西安市新城区", "029", "西安"},
};

// A name with its price range, both ends included. The bounds are turned into cents by
// Generator::cents, so drawn amounts are not limited to whole yuan.
struct Priced {
  const char* name;
  int low;  // whole yuan
  int high;
};

// Needs at least ten entries, and with different names if the lines of a repair bill are to
// differ: the repair costs draw up to ten distinct indexes from this array and would loop for ever
// with fewer.
const Priced kParts[] = {
    {"机油", 80, 400},       {"机油滤清器", 30, 120}, {"空气滤清器", 40, 150},
    {"空调滤芯", 40, 150},   {"刹车片", 200, 900},    {"火花塞", 60, 400},
    {"蓄电池", 350, 900},    {"雨刮片", 40, 160},     {"前大灯总成", 500, 2500},
    {"离合器片", 600, 1800}, {"变速箱油", 200, 600},  {"防冻液", 60, 200},
    {"正时皮带", 300, 1200}, {"减震器", 400, 1600},   {"水泵", 200, 800},
    {"刹车盘", 300, 1100},   {"发电机", 800, 2600},   {"轮毂轴承", 150, 600},
};

const Priced kInsurance[] = {
    {"交强险", 950, 1100},  {"商业险", 2000, 8000}, {"第三者责任险", 800, 2000},
    {"车损险", 1500, 5000}, {"车船税", 300, 900},
};

const Priced kOtherCosts[] = {
    {"停车费", 10, 600},     {"洗车美容", 50, 800}, {"代驾费", 80, 300},
    {"车辆救援", 200, 1500}, {"检测费", 100, 500},  {"牌照费", 100, 300},
};

// The fine is in whole yuan and is multiplied by 100 before it reaches money(); the points are
// written as text.
struct Violation {
  const char* item;
  int fine;
  const char* points;
};

const Violation kViolations[] = {
    {"超速行驶", 200, "3"},         {"闯红灯", 200, "6"},           {"违法停车", 150, "0"},
    {"未系安全带", 50, "2"},        {"不按导向车道行驶", 100, "2"}, {"驾车时使用手机", 50, "2"},
    {"违反禁令标志指示", 100, "3"},
};

// Takes the array by reference so that its length is deduced. An entry added to one of the tables
// above is drawn without any other change, but it also shifts which entries the existing seeds
// pick.
template <class T, size_t N>
const T& pickOf(Rng& r, const T (&items)[N]) {
  return items[r.index(qsizetype(N))];
}

// The fixed lists of names the generator draws from.
struct Lists {
  QStringList colours = utf8List({"白色", "黑色", "银色", "灰色", "红色", "蓝色", "香槟色"});
  QStringList departments =
      utf8List({"办公室", "财务部", "销售部", "生产部", "后勤部", "工程部", "市场部", "车队"});
  QStringList warningTypes =
      utf8List({"年检到期", "保险到期", "驾驶证审验", "二级维护", "营运证年审", "保养到期"});
  QStringList suppliers =
      utf8List({"华通汽车销售服务有限公司", "中升汽车贸易有限公司", "永达汽车销售服务有限公司",
                "东风汽车贸易公司", "广汇汽车服务有限公司"});
  // Runs parallel to shopPhones: a repair draws one index and reads both lists with it. A shop
  // added here needs its number at the same place there.
  QStringList shops = utf8List({"华通汽车修理厂", "顺达汽车维修中心", "永达4S店售后服务部",
                                "交通局第一汽车修理厂", "快捷汽车养护中心"});
  QStringList shopPhones =
      utf8List({"010-67881234", "010-84562210", "010-59273366", "010-63021890", "010-88215470"});
  QStringList surnames = utf8List(
      {"王", "李", "张", "刘", "陈", "杨", "黄", "赵", "吴", "周", "徐", "孙", "马", "朱",
       "胡", "郭", "何", "高", "林", "罗", "郑", "梁", "谢", "宋", "唐", "许", "韩", "冯",
       "邓", "曹", "彭", "曾", "肖", "田", "董", "袁", "潘", "于", "蒋", "蔡", "余", "杜",
       "叶", "程", "苏", "魏", "吕", "丁", "任", "沈", "姚", "卢", "姜", "崔", "钟", "谭"});
  QStringList male = utf8List({"伟", "强", "磊", "军", "勇", "杰", "涛", "明", "超", "刚",
                               "平", "辉", "鹏", "华", "飞", "鑫", "波", "斌", "宇", "浩",
                               "建", "国", "志", "海", "林", "峰", "文", "东", "俊", "凯"});
  QStringList female = utf8List({"芳", "娜", "敏", "静", "丽", "艳", "娟", "霞", "秀", "玲",
                                 "桂", "英", "红", "燕", "萍", "婷", "雪", "琳", "颖", "慧"});
  QStringList nations = utf8List({"回族", "满族", "壮族", "蒙古族", "土家族"});
  // The place in this list also selects the list of schools and is drawn by the seven weights in
  // drivers(). The three must keep the same length and order, or a driver gets a school that does
  // not fit the education, or an index past the end.
  QStringList educations = utf8List({"小学", "初中", "高中", "中专", "大专", "本科", "研究生"});
  std::vector<QStringList> schools{
      utf8List({"实验小学", "第一小学", "中心小学"}),
      utf8List({"第三中学", "第八中学", "实验中学"}),
      utf8List({"第一中学", "第四中学", "育才中学"}),
      utf8List({"交通技工学校", "汽车工业学校", "机电职业学校"}),
      utf8List({"交通职业技术学院", "汽车工程职业学院", "城市职业学院"}),
      utf8List({"交通大学", "理工大学", "工业大学", "师范大学"}),
      utf8List({"交通大学", "理工大学", "工业大学"})};
  // C1 is listed twice on purpose of its weight: pick draws places, not values, so C1 comes up in
  // two of six cases.
  QStringList licenceClasses = utf8List({"C1", "C1", "B2", "B1", "A1", "A2"});
  QStringList streets = utf8List(
      {"建设路", "人民路", "解放路", "和平路", "中山路", "朝阳路", "新华路", "友谊路", "光明街"});
  QStringList destinations =
      utf8List({"市政府", "火车站", "机场", "开发区管委会", "郊区分厂", "物流园区", "会展中心",
                "市人民医院", "高新区", "港口码头", "天津", "石家庄", "保定", "廊坊", "唐山"});
  QStringList purposes = utf8List({"公务接待", "送货", "参加会议", "客户拜访", "接送员工",
                                   "采购物资", "项目考察", "机场接机", "设备运输"});
  QStringList parking =
      utf8List({"公司停车场", "地下车库A区", "地下车库B区", "厂区北门", "办公楼前"});
  QStringList faults = utf8List({"发动机异响", "刹车异常", "空调不制冷", "车身刮擦修复",
                                 "轮胎磨损严重", "灯光故障", "变速箱换挡顿挫", "底盘异响"});
  QStringList services = utf8List({"定期保养", "更换机油三滤", "二级维护"});
  QStringList roads = utf8List({"长安街", "二环路", "京港澳高速", "建国路", "中山路", "人民大道",
                                "解放路与和平路交叉口", "环城高速"});
  QStringList tollPlaces = utf8List({"京石高速杜家坎收费站", "京津塘高速台湖收费站",
                                     "京沪高速马驹桥收费站", "机场高速收费站", "绕城高速收费站"});
  QStringList roadOffices = utf8List({"市交通局公路管理处", "区交通运输局", "公路规费征稽所"});
  QStringList inspectionOffices = utf8List({"市车辆管理所", "机动车检测站", "区车管分所"});
  QStringList tyres =
      utf8List({"205/55R16", "215/60R17", "225/65R17", "195/65R15", "7.50R16", "11R22.5"});
  QStringList coverItems = utf8List({"篷布", "靠背垫", "座套", "脚垫", "车厢挡板", "防雨罩"});
  QStringList accidents =
      utf8List({"追尾", "倒车时与后方车辆剐蹭", "变道时与侧方车辆碰撞", "路口转弯时与非机动车刮擦",
                "停放时被他车撞击", "雨天路滑单方事故"});
  QStringList handling = utf8List(
      {"交警现场勘查\n双方签订协议", "快速处理\n保险公司现场定损", "报警后移至路边\n拍照取证"});
  QStringList outcomes = utf8List({"已结案", "保险理赔完毕", "双方协商解决", "等待理赔"});
  QStringList liability = utf8List({"全部责任", "主要责任", "同等责任", "次要责任", "无责任"});
  QStringList remarks = utf8List({"月度结算", "发票已交财务", "临时", "已核对", "补登"});
  QStringList provinces =
      utf8List({"京", "津", "沪", "渝", "冀", "豫", "云", "辽", "黑", "湘", "皖", "鲁", "苏",
                "浙", "赣", "鄂", "桂", "甘", "晋", "蒙", "陕", "吉", "闽", "贵", "粤", "川"});
};

// What later tables need to know of a vehicle already written. driver is an index into
// World::drivers, and initialKm is the reading from which the mileage, dispatch and repair tables
// count up.
struct Vehicle {
  QString plate;
  int driver = 0;
  qint64 initialKm = 0;
};

struct Person {
  QString name;
  QString mobile;
};

// The state shared by the steps of Generator. drivers, staff and vehicles are filled by the steps
// of the same names and only read afterwards; references and pointers into these vectors are kept
// while movement rows are built, so nothing may be added to them by then.
struct World {
  Lists lists;
  QDate today;
  QDate start;
  std::vector<Vehicle> vehicles;
  std::vector<Person> drivers;
  QStringList staff;  // handlers, users and assessors

  // Any day from start to today, both included.
  QDate day(Rng& r) const { return start.addDays(r.between(0, start.daysTo(today))); }
  // Mostly the vehicle's usual driver.
  const Person& driverFor(Rng& r, int vehicle) const {
    // The other 20 percent draw from all drivers, the usual one among them, so the usual driver's
    // real share is a little above 80 percent. The result refers into drivers and is valid as long
    // as that vector does not grow.
    if (r.percent(80)) return drivers[size_t(vehicles[size_t(vehicle)].driver)];
    return drivers[size_t(r.index(qsizetype(drivers.size())))];
  }
  const QString& plate(int vehicle) const { return vehicles[size_t(vehicle)].plate; }
  QString remark(Rng& r) const { return r.percent(10) ? r.pick(lists.remarks) : kEmpty; }
};

// Rows in date order, as they would have been typed.
struct Slot {
  QDate date;
  int vehicle;
};

// Draws count pairs of date and vehicle and puts them in date order. The caller's row i then takes
// slot i, which makes the auto-numbers rise with the dates. count must not be negative; 0 gives an
// empty list. World must already hold its vehicles.
std::vector<Slot> drawSlots(Rng& r, const World& w, int count) {
  std::vector<Slot> out;
  out.reserve(size_t(count));
  for (int i = 0; i < count; ++i) {
    const QDate d = w.day(r);
    out.push_back({d, r.index(qsizetype(w.vehicles.size()))});
  }
  // A stable sort keeps slots of one date in the order they were drawn. An unstable one could
  // order them differently in another library and so break the repeatability that Rng is built
  // for.
  std::stable_sort(out.begin(), out.end(),
                   [](const Slot& a, const Slot& b) { return a.date < b.date; });
  return out;
}

// A surname and one given character, with a second in 60 percent of cases. The second is an
// independent draw and may repeat the first.
QString personName(Rng& r, const Lists& l, bool male) {
  const QStringList& given = male ? l.male : l.female;
  QString name = r.pick(l.surnames);
  name += r.pick(given);
  if (r.percent(60)) name += r.pick(given);
  return name;
}

QString mobile(Rng& r) {
  static const QStringList prefixes = utf8List({"13", "15", "18", "17", "19"});
  QString m = r.pick(prefixes);
  return m + r.chars(kDigits, 9);
}

// Resident identity number with its check character (ISO 7064 MOD 11-2).
QString idNumber(const QString& region, const QDate& birth, int sequence) {
  QString s = region + birth.toString(QStringLiteral("yyyyMMdd")) +
              QString::number(sequence).rightJustified(3, QLatin1Char('0'));
  static const int weights[17] = {7, 9, 10, 5, 8, 4, 2, 1, 6, 3, 7, 9, 10, 5, 8, 4, 2};
  int sum = 0;
  for (int i = 0; i < 17; ++i) sum += (s[i].unicode() - u'0') * weights[i];
  // The remainder is the place of the check character in the string. A weighted sum of 100 leaves
  // 1 and picks 0; a sum of 101 leaves 2 and picks X, which stands for the value ten.
  s += QLatin1Char("10X98765432"[sum % 11]);
  return s;
}

// A province character, a letter and five places of which at most two are letters. Once two
// letters are placed the test stops before its percent draw, so the number of draws varies with
// the plate. Uniqueness is left to vehicles(), which asks again for a plate it already has.
QString plateNumber(Rng& r, const Lists& l) {
  QString p = r.percent(70) ? u("京") : r.pick(l.provinces);
  p += kPlateLetters[r.index(kPlateLetters.size())];
  int letters = 0;
  for (int i = 0; i < 5; ++i) {
    if (letters < 2 && r.percent(25)) {
      p += kPlateLetters[r.index(kPlateLetters.size())];
      ++letters;
    } else {
      p += kDigits[r.index(kDigits.size())];
    }
  }
  return p;
}

int yearsBetween(const QDate& from, const QDate& to) {
  int y = to.year() - from.year();
  // Takes a year off when this year's anniversary is still to come. The day is capped at 28 so
  // that 29 February gives a valid date in every year; as a result a date on the 30th counts as
  // reached from the 28th. From 2010-06-30 to 2020-06-27 is 9 years, to 2020-06-28 it is 10.
  if (QDate(to.year(), from.month(), std::min(from.day(), 28)) > to) --y;
  return std::max(y, 0);
}

// Writes rows into one table in one transaction, through a parameterised
// insert of every column but the auto-number.
class TableWriter {
 public:
  TableWriter(engine::Connection& c, const QString& table) : c_(c), table_(table) {
    QStringList cols, marks;
    // A file of an earlier version has no column of a later one.
    const int version = int(c.scalar(QStringLiteral("PRAGMA user_version")).toLongLong());
    for (const auto& col : tableDef(table).columns) {
      if (col.type.contains(QStringLiteral("AUTOINCREMENT"))) continue;
      // Counted before the version test, so rowSize_ covers columns the file lacks while kept_ and
      // names_ hold only those it has. If the second of three columns is too new, rowSize_ is 3,
      // kept_ is 0 and 2, and the parameters are p0 and p1.
      ++rowSize_;
      if (col.since > version) continue;
      kept_.push_back(size_t(rowSize_ - 1));
      const QString p = QStringLiteral("p") + QString::number(names_.size());
      cols << QStringLiteral("[") + col.name + QStringLiteral("]");
      marks << QStringLiteral(":") + p;
      names_ << p;
    }
    sql_ = QStringLiteral("insert into [") + table + QStringLiteral("] (") +
           cols.join(QLatin1Char(',')) + QStringLiteral(") values(") +
           marks.join(QLatin1Char(',')) + QStringLiteral(")");
  }

  // Calls makeRow once for each i from 0 to count - 1, in that order. The makers rely on this:
  // they draw from their stream as they go, and those for drivers and vehicles also append to
  // World. Returns count for the caller's totals.
  qint64 write(int count, const std::function<Row(int)>& makeRow) {
    c_.transaction([&] {
      engine::Params params;
      for (int i = 0; i < count; ++i) {
        Row row = makeRow(i);
        // Catches a maker that was not extended after a column was added to the schema. It
        // compares only the number of values: two values swapped within a row pass unnoticed, so
        // the order must be checked by hand against tableDef.
        if (row.size() != size_t(rowSize_))
          throw engine::EngineError(QStringLiteral("示例数据的列数与表“%1”不符").arg(table_));
        params.clear();
        params.reserve(names_.size());
        // Each place in kept_ occurs once, so no value is moved from twice. The names are bound
        // without the colon they carry in the statement.
        for (qsizetype k = 0; k < names_.size(); ++k)
          params.append({names_[k], std::move(row[kept_[size_t(k)]])});
        c_.execute(sql_, params);
      }
    });
    return count;
  }

 private:
  engine::Connection& c_;
  QString table_;
  QString sql_;
  QStringList names_;
  int rowSize_ = 0;           // the values of a row: every column of today but the key
  std::vector<size_t> kept_;  // those the file has, by their place in a row
};

// Streams of the random generator, one per table.
enum class Stream : std::uint32_t {
  Drivers = 1,
  Vehicles,
  Staff,
  Mileage,
  Dispatch,
  RepairRegistration,
  Violations,
  Accidents,
  RepairCosts,
  Fuel,
  Wash,
  RoadFees,
  Tyres,
  Insurance,
  Inspection,
  Tolls,
  Covers,
  Other,
  Warnings,
};

class Generator {
 public:
  Generator(engine::Connection& c, const SampleOptions& o) : c_(c), o_(o) {
    // An invalid date in the options means the current date, and then the rows differ from day to
    // day even with one seed. A fixed date is needed for repeatable output.
    w_.today = o.today.isValid() ? o.today : QDate::currentDate();
    // At least one month, so that start lies before today and the day ranges drawn from it are
    // never reversed.
    w_.start = w_.today.addMonths(-std::max(o.months, 1));
  }

  // The order of the calls matters. vehicles() assigns drivers and divides by their number, so
  // drivers() must come first; the movement tables need vehicles, drivers and staff. The vehicle
  // count is tested before anything is written, while a negative row count is taken as 0.
  SampleSummary run() {
    if (o_.vehicles < 1) throw engine::EngineError(QStringLiteral("车辆数至少为 1"));
    lookups();
    drivers();
    staff();
    vehicles();
    const int m = std::max(o_.rows, 0);
    mileage(m);
    dispatchAndReturn(m);
    repairs(m);
    violations(m);
    accidents(m);
    costs(m);
    warnings(m);
    summary_.vehicles = int(w_.vehicles.size());
    summary_.drivers = int(w_.drivers.size());
    return summary_;
  }

 private:
  Rng rng(Stream s) const { return Rng(o_.seed, std::uint32_t(s)); }

  // Adds up the summary. Only movement tables are counted in tables: the steps of run() add 18 in
  // all, even when they write no rows, whereas lookups, drivers and vehicles count only towards
  // totalRows.
  void count(qint64 rows, bool movement) {
    summary_.totalRows += rows;
    if (movement) ++summary_.tables;
  }

  // Suits only tables with a single column besides the auto-number, because each row is one value
  // and TableWriter rejects any other size.
  void list(const char* table, const QStringList& names) {
    TableWriter t(c_, u(table));
    count(t.write(int(names.size()), [&](int i) { return Row{names[i]}; }), false);
  }

  // Brands and types recur across kModels and are entered once each, in order of first appearance.
  // Models are entered without that test, so a model name must occur only once in kModels.
  void lookups() {
    QStringList brands, models, types;
    for (const auto& m : kModels) {
      if (!brands.contains(u(m.brand))) brands << u(m.brand);
      models << u(m.model);
      if (!types.contains(u(m.type))) types << u(m.type);
    }
    list("车辆品牌", brands);
    list("车辆型号", models);
    list("车辆类型", types);
    list("车辆颜色", w_.lists.colours);
    list("部门名称", w_.lists.departments);
    list("预警类型", w_.lists.warningTypes);
  }

  // Writes one driver for each vehicle asked for. Values that depend on each other are drawn
  // before the row is put together: birth, then licence, then hiring date, so that the three dates
  // follow in that order and none lies after today.
  void drivers() {
    Rng r = rng(Stream::Drivers);
    const Lists& l = w_.lists;
    TableWriter t(c_, u("驾驶人员"));
    count(
        t.write(
            o_.vehicles,
            [&](int) {
              const bool male = r.percent(85);
              const Region& reg = pickOf(r, kRegions);
              const QString name = personName(r, l, male);
              const QDate birth =
                  QDate(w_.today.year() - int(r.between(22, 58)), 1, 1).addDays(r.between(0, 364));
              // Doubling the draw and adding 1 for men makes the sequence odd for men and even for
              // women, as identity numbers require. A draw of 137 gives 275 or 274; the largest,
              // 499, gives 999 and still fits three digits.
              const QString id =
                  idNumber(u(reg.code), birth, int(r.between(0, 499)) * 2 + (male ? 1 : 0));
              const int edu = r.weighted({2, 15, 30, 20, 20, 11, 2});
              const QString city = u(reg.city);
              QDate licence = birth.addYears(18 + int(r.between(0, 10))).addDays(r.between(0, 364));
              // A driver of 22 can draw a licence age of up to 28, which would lie in the future.
              // Such a licence is moved to 30 to 365 days before today; otherwise the range for
              // the hiring date below would have a negative end.
              if (licence > w_.today) licence = w_.today.addDays(-r.between(30, 365));
              const QDate hired = licence.addDays(r.between(0, licence.daysTo(w_.today)));
              const int years = yearsBetween(licence, w_.today);
              // Validity follows the years the licence has been held: below 6 gives 6年, from 6 to
              // 15 gives 10年, and from 16 on 长期.
              const QString validity = years < 6 ? u("6年") : (years < 16 ? u("10年") : u("长期"));
              QString phone =
                  u(reg.areaCode) + QStringLiteral("-") + QString::number(r.between(2, 8));
              phone += r.chars(kDigits, 7);
              QString address = u(reg.address) + r.pick(l.streets);
              address += QString::number(r.between(1, 300)) + u("号");
              const QString mob = mobile(r);
              // Remembers the driver at the same index as the row being written. Vehicle::driver
              // refers to that index, and the warnings take name and mobile number from here so
              // that they agree with the driver's own row.
              w_.drivers.push_back({name, mob});
              // The values follow the column order of the table. Braces make the draws inside run
              // from left to right, which an ordinary argument list would not promise; the other
              // makers depend on the same rule.
              return Row{name,
                         male ? u("男") : u("女"),
                         birth,
                         r.percent(90) ? u("汉族") : r.pick(l.nations),
                         u(reg.origin),
                         id,
                         l.educations[edu],
                         QString(city + r.pick(l.schools[size_t(edu)])),
                         phone,
                         mob,
                         address,
                         hired,
                         id,
                         licence,
                         validity,
                         r.pick(l.licenceClasses),
                         QString(city + u("市公安局交通管理局")),
                         QString::number(years),
                         w_.remark(r),
                         kEmpty};
            }),
        false);
  }

  // Forty names held only in memory for the columns that name handlers, users and assessors; no
  // table of staff is written. Their own stream keeps them independent of the number of drivers.
  void staff() {
    Rng r = rng(Stream::Staff);
    for (int i = 0; i < 40; ++i) w_.staff << personName(r, w_.lists, r.percent(70));
  }

  void vehicles() {
    Rng r = rng(Stream::Vehicles);
    const Lists& l = w_.lists;
    QSet<QString> plates;
    TableWriter t(c_, u("车辆档案"));
    count(t.write(o_.vehicles,
                  [&](int i) {
                    QString plate;
                    // Draws again until the plate is new in this run, since the other tables
                    // identify a vehicle by its plate alone.
                    do plate = plateNumber(r, l);
                    while (plates.contains(plate));
                    plates.insert(plate);
                    const ModelSpec& m = pickOf(r, kModels);
                    const qint64 km = r.between(0, 80) * 1000;
                    // Deals the drivers out in turn. There are as many drivers as vehicles here,
                    // so vehicle i gets driver i; the modulo keeps the index valid should there be
                    // fewer.
                    const int driver = i % int(w_.drivers.size());
                    w_.vehicles.push_back({plate, driver, km});
                    QString engineNo = r.chars(kPlateLetters, 2);
                    engineNo += r.chars(kDigits, int(r.between(6, 8)));
                    const Value bought =
                        r.percent(90) ? Value(w_.today.addDays(-r.between(30, 8 * 365))) : Value();
                    return Row{plate,
                               u(m.brand),
                               u(m.model),
                               u(m.type),
                               r.pick(l.colours),
                               u(m.load),
                               u(m.seats),
                               u(m.consumption),
                               QString::number(km),
                               engineNo,
                               QString(QStringLiteral("L") + r.chars(kVinChars, 16)),
                               r.pick(l.suppliers),
                               money(r.between(m.priceLow, m.priceHigh) * 100000),
                               bought,
                               w_.drivers[size_t(driver)].name,
                               r.pick(l.departments),
                               w_.remark(r),
                               kEmpty,
                               kEmpty};
                  }),
          false);
  }

  // Registrations chain per vehicle: each starts at the end reading of the
  // vehicle's previous one.
  void mileage(int m) {
    Rng r = rng(Stream::Mileage);
    struct Reg {
      QDate date;
      int vehicle;
      qint64 from, to;
    };
    std::vector<Reg> regs;
    regs.reserve(size_t(m));
    const int n = int(w_.vehicles.size());
    for (int v = 0; v < n; ++v) {
      // Shares the m rows evenly and gives the remainder to the first vehicles, so that exactly m
      // registrations exist for the write below. With 10 rows and 4 vehicles the shares are 3, 3,
      // 2 and 2.
      const int k = m / n + (v < m % n ? 1 : 0);
      std::vector<QDate> dates;
      for (int j = 0; j < k; ++j) dates.push_back(w_.day(r));
      // The dates must be in order before the readings are chained, or a later date could carry a
      // lower reading.
      std::sort(dates.begin(), dates.end());
      qint64 km = w_.vehicles[size_t(v)].initialKm;
      for (const QDate& d : dates) {
        const qint64 next = km + r.between(200, 3500);
        regs.push_back({d, v, km, next});
        km = next;
      }
    }
    // Mixes the vehicles' chains into one list by date. Stability matters here: two registrations
    // of one vehicle on the same day have to keep their order, or the second reading would appear
    // before the first.
    std::stable_sort(regs.begin(), regs.end(),
                     [](const Reg& a, const Reg& b) { return a.date < b.date; });
    TableWriter t(c_, u("公里数登记"));
    count(t.write(m,
                  [&](int i) {
                    const Reg& g = regs[size_t(i)];
                    return Row{g.date, w_.plate(g.vehicle), g.from,
                               g.to,   g.to - g.from,       w_.remark(r)};
                  }),
          true);
  }

  // Every dispatch has its return, under the same slip number.
  void dispatchAndReturn(int m) {
    // Departures and returns share this one stream, and the trips are worked out completely before
    // either table is written, so both tables describe the same journeys.
    Rng r = rng(Stream::Dispatch);
    const Lists& l = w_.lists;
    struct Trip {
      QDateTime out, back, planned;
      int vehicle;
      const Person* driver;
      qint64 outKm, km;
      QString slip;
    };
    std::vector<Trip> trips;
    trips.reserve(size_t(m));
    for (const Slot& s : drawSlots(r, w_, m)) {
      Trip t;
      const int hour = int(r.between(7, 18));
      t.out = QDateTime(s.date, QTime(hour, int(r.between(0, 11)) * 5));
      t.vehicle = s.vehicle;
      // Keeps a pointer into World::drivers so that departure and return name the same person. It
      // stays valid because that vector no longer grows.
      t.driver = &w_.driverFor(r, s.vehicle);
      trips.push_back(t);
    }
    // The slots were in order of date only. Sorting again with the hour is needed for the loop
    // below, which numbers the slips and advances the odometers in order of departure.
    std::stable_sort(trips.begin(), trips.end(),
                     [](const Trip& a, const Trip& b) { return a.out < b.out; });
    std::vector<qint64> odometer;
    for (const auto& v : w_.vehicles) odometer.push_back(v.initialKm);
    const QDateTime latest(w_.today, QTime(23, 59));
    QDate day;
    int perDay = 0;
    for (Trip& t : trips) {
      // Numbers the slips of one day from 1 and restarts on a new date; day begins as an invalid
      // date, so the first trip gets 1 too. The third trip of 1 May 2024 has the slip
      // PC202405010003.
      perDay = t.out.date() == day ? perDay + 1 : 1;
      day = t.out.date();
      t.slip = QStringLiteral("PC") + day.toString(QStringLiteral("yyyyMMdd")) +
               QString::number(perDay).rightJustified(4, QLatin1Char('0'));
      // A reference, so that the end of this trip becomes the base for the vehicle's next one.
      // With a reading of 1000, a gap of 20 and a trip of 100 km, it leaves at 1020 and the next
      // trip counts from 1120.
      qint64& odo = odometer[size_t(t.vehicle)];
      t.outKm = odo + r.between(0, 60);
      t.km = r.percent(85) ? r.between(5, 150) : r.between(150, 900);
      odo = t.outKm + t.km;
      // Driving time at 60 km an hour plus one to eight hours at the destination; trips over 300
      // km may add up to two days. A trip of 150 km takes 2 hours (the division drops the half)
      // plus that stay.
      qint64 hours = t.km / 60 + r.between(1, 8);
      if (t.km > 300) hours += 24 * r.between(0, 2);
      t.planned = t.out.addSecs(3600 * (t.km > 300 ? 24 * r.between(1, 3) : r.between(2, 10)));
      // No return is dated after the end of today. Departures are at 18:55 at the latest, so the
      // cap cannot put a return before its departure. The planned return is not capped.
      t.back = std::min(t.out.addSecs(3600 * hours + 60 * r.between(0, 59)), latest);
    }
    TableWriter out(c_, u("出车登记"));
    count(out.write(m,
                    [&](int i) {
                      const Trip& t = trips[size_t(i)];
                      QString companions;
                      for (int k = int(r.between(0, 2)); k > 0; --k) {
                        if (!companions.isEmpty()) companions += u("、");
                        companions += r.pick(w_.staff);
                      }
                      return Row{w_.plate(t.vehicle),
                                 t.slip,
                                 r.pick(l.departments),
                                 t.out,
                                 r.pick(w_.staff),
                                 companions,
                                 t.driver->name,
                                 r.pick(l.destinations),
                                 r.pick(l.purposes),
                                 t.outKm,
                                 t.planned,
                                 w_.remark(r)};
                    }),
          true);
    // Returns are entered in order of their return time. Sorting indexes instead of the trips
    // leaves trips itself in order of departure.
    std::vector<size_t> order(trips.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return trips[a].back < trips[b].back; });
    TableWriter back(c_, u("回车登记"));
    count(back.write(m,
                     [&](int i) {
                       const Trip& t = trips[order[size_t(i)]];
                       return Row{t.slip,
                                  w_.plate(t.vehicle),
                                  t.driver->name,
                                  t.back,
                                  t.outKm + t.km,
                                  t.km,
                                  QString::number(t.out.date().daysTo(t.back.date()) + 1),
                                  money(r.between(0, t.km * 150)),
                                  r.pick(l.parking),
                                  w_.remark(r)};
                     }),
          true);
  }

  // A pick-up for every repair registration, a few days after it.
  void repairs(int m) {
    // Works like the dispatches: each visit is decided once, then written as a registration in
    // order of sending and as a pick-up in order of collection, both from one stream.
    Rng r = rng(Stream::RepairRegistration);
    const Lists& l = w_.lists;
    struct Visit {
      QDate sent, expected, picked;
      int vehicle;
      bool routine;
      int shop;
      QString reason, handler;
      qint64 estimate, cost;
    };
    std::vector<Visit> visits;
    visits.reserve(size_t(m));
    for (const Slot& s : drawSlots(r, w_, m)) {
      Visit v;
      v.sent = s.date;
      v.vehicle = s.vehicle;
      v.routine = r.percent(40);
      v.shop = r.index(l.shops.size());
      v.reason = v.routine ? r.pick(l.services) : r.pick(l.faults);
      v.handler = w_.driverFor(r, s.vehicle).name;
      v.expected = s.date.addDays(r.between(0, 7));
      // Capped at today, since a pick-up is something that has happened; the expected date may lie
      // in the future.
      v.picked = std::min(s.date.addDays(r.between(0, 10)), w_.today);
      v.estimate = r.between(200, v.routine ? 1500 : 8000) * 100;
      // The bill is 80 to 120 percent of the estimate. The estimate is a multiple of 100 cents, so
      // the division leaves no remainder: 25000 cents at 93 percent is 23250.
      v.cost = v.estimate * r.between(80, 120) / 100;
      visits.push_back(v);
    }
    TableWriter reg(c_, u("维修登记"));
    count(reg.write(m,
                    [&](int i) {
                      const Visit& v = visits[size_t(i)];
                      return Row{w_.plate(v.vehicle),
                                 v.routine ? u("是") : u("否"),
                                 l.shops[v.shop],
                                 l.shopPhones[v.shop],
                                 v.sent,
                                 v.handler,
                                 v.expected,
                                 money(v.estimate),
                                 v.reason,
                                 w_.remark(r)};
                    }),
          true);
    std::vector<size_t> order(visits.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return visits[a].picked < visits[b].picked; });
    TableWriter pick(c_, u("维修取车"));
    count(pick.write(m,
                     [&](int i) {
                       const Visit& v = visits[order[size_t(i)]];
                       // Estimates the reading from the days since the start at 20 to 120 km a
                       // day, apart from the chains in the mileage and dispatch tables. After 100
                       // days at 50 km a vehicle that began at 10000 shows 15000.
                       const qint64 km = w_.vehicles[size_t(v.vehicle)].initialKm +
                                         w_.start.daysTo(v.picked) * r.between(20, 120);
                       QStringList used;
                       for (int k = int(r.between(1, 3)); k > 0; --k)
                         used << u(pickOf(r, kParts).name);
                       return Row{w_.plate(v.vehicle), v.handler, v.picked,           money(v.cost),
                                  QString::number(km), v.reason,  used.join(u("、")), w_.remark(r)};
                     }),
          true);
  }

  void violations(int m) {
    Rng r = rng(Stream::Violations);
    const Lists& l = w_.lists;
    const auto s = drawSlots(r, w_, m);
    TableWriter t(c_, u("违章记录"));
    count(t.write(m,
                  [&](int i) {
                    const Violation& v = pickOf(r, kViolations);
                    return Row{w_.plate(s[size_t(i)].vehicle),
                               w_.driverFor(r, s[size_t(i)].vehicle).name,
                               u(v.item),
                               s[size_t(i)].date,
                               money(qint64(v.fine) * 100),
                               u(v.points),
                               r.pick(l.roads),
                               w_.remark(r)};
                  }),
          true);
  }

  void accidents(int m) {
    Rng r = rng(Stream::Accidents);
    const Lists& l = w_.lists;
    const auto s = drawSlots(r, w_, m);
    TableWriter t(c_, u("事故记录"));
    count(t.write(m,
                  [&](int i) {
                    const Slot& x = s[size_t(i)];
                    // The number runs on over the whole table and does not restart with the year;
                    // five places are filled with zeros, so row 0 gives 00001.
                    const QString number =
                        u("公交认字[") + QString::number(x.date.year()) + u("]第") +
                        QString::number(i + 1).rightJustified(5, QLatin1Char('0')) + u("号");
                    // Drawn ahead of the row because the compensation depends on it: without
                    // liability it stays 0, otherwise it is at most 20000.99 yuan.
                    const QString fault = r.pick(l.liability);
                    qint64 compensation = 0;
                    if (fault != u("无责任")) {
                      compensation = r.between(0, 20000) * 100;
                      compensation += r.between(0, 99);
                    }
                    return Row{number,
                               w_.plate(x.vehicle),
                               w_.driverFor(r, x.vehicle).name,
                               x.date,
                               r.pick(l.roads),
                               r.pick(l.accidents),
                               r.pick(l.handling),
                               r.pick(l.outcomes),
                               r.pick(w_.staff),
                               r.pick(l.shops),
                               fault,
                               money(compensation),
                               w_.remark(r),
                               kEmpty};
                  }),
          true);
  }

  // A cost table: 日期, 车牌号码, the middle columns, 备注.
  void costTable(const char* table, Stream stream, int m,
                 const std::function<Row(Rng&, const Slot&)>& middle) {
    // Slots, middle columns and remarks draw from this one generator, which is handed to middle by
    // reference so that its draws advance the shared sequence. middle must return exactly the
    // columns between plate and remark, in table order, or TableWriter throws.
    Rng r = rng(stream);
    const auto s = drawSlots(r, w_, m);
    TableWriter t(c_, u(table));
    count(t.write(m,
                  [&](int i) {
                    const Slot& x = s[size_t(i)];
                    Row row{x.date, w_.plate(x.vehicle)};
                    for (Value& v : middle(r, x)) row.push_back(std::move(v));
                    row.push_back(w_.remark(r));
                    return row;
                  }),
          true);
  }

  // Draws to the cent between two whole amounts in yuan, both included: 80 and 400 give 8000 to
  // 40000.
  static qint64 cents(Rng& r, int lowYuan, int highYuan) {
    return r.between(qint64(lowYuan) * 100, qint64(highYuan) * 100);
  }

  void costs(int m) {
    const Lists& l = w_.lists;
    // Up to ten part lines and the labour charge; 合计 is their sum.
    costTable("维修费用", Stream::RepairCosts, m, [&](Rng& r, const Slot&) {
      const int lines = r.percent(95) ? int(r.between(1, 5)) : int(r.between(6, 10));
      std::vector<int> parts;
      // Draws until enough different parts are found, so no part stands twice on one bill. At most
      // ten lines are asked for, which matches the ten pairs of columns written below.
      while (int(parts.size()) < lines) {
        const int p = r.index(qsizetype(std::size(kParts)));
        if (std::find(parts.begin(), parts.end(), p) == parts.end()) parts.push_back(p);
      }
      Row row;
      qint64 total = 0;
      // The table has a fixed ten pairs of name and amount. Lines not used are filled with an
      // empty name and 0, because the row must have its full number of values.
      for (int k = 0; k < 10; ++k) {
        if (k < lines) {
          const Priced& p = kParts[parts[size_t(k)]];
          const qint64 c = cents(r, p.low, p.high);
          total += c;
          row.push_back(u(p.name));
          row.push_back(money(c));
        } else {
          row.push_back(kEmpty);
          row.push_back(money(0));
        }
      }
      const qint64 labour = cents(r, 50, 800);
      total += labour;
      row.push_back(money(labour));
      row.push_back(money(total));
      row.push_back(r.pick(w_.staff));
      return row;
    });
    costTable("燃料费用", Stream::Fuel, m, [&](Rng& r, const Slot&) {
      const qint64 centilitres = r.between(1500, 8000);
      const qint64 pricePerLitre = r.between(650, 890);  // cents
      // Centilitres times cents per litre is a hundred times the amount in cents; adding 50 before
      // the division rounds to the nearest cent. 1501 cl at 651 cents is 977151, which becomes
      // 9772 cents, or 97.72 yuan.
      return Row{money((centilitres * pricePerLitre + 50) / 100), double(centilitres) / 100.0};
    });
    costTable("洗车费用", Stream::Wash, m, [&](Rng& r, const Slot&) {
      static const int prices[] = {15, 20, 25, 30, 40, 50};
      const qint64 times = r.between(1, 4);
      const qint64 price = qint64(pickOf(r, prices)) * 100;
      // The total is multiplied in cents from the same two values that are written beside it, so
      // count times price always agrees with it. Tyres and covers do the same.
      return Row{times, money(price), money(times * price)};
    });
    costTable("养路费用", Stream::RoadFees, m, [&](Rng& r, const Slot&) {
      return Row{r.pick(l.departments), r.pick(l.roadOffices), money(cents(r, 500, 3000))};
    });
    costTable("轮胎费用", Stream::Tyres, m, [&](Rng& r, const Slot&) {
      const qint64 n = r.between(1, 4);
      const qint64 price = cents(r, 300, 1500);
      return Row{r.pick(l.tyres), n, money(price), money(n * price)};
    });
    costTable("保险费用", Stream::Insurance, m, [&](Rng& r, const Slot&) {
      const Priced& p = pickOf(r, kInsurance);
      return Row{u(p.name), money(cents(r, p.low, p.high)), r.pick(w_.staff)};
    });
    costTable("年审费用", Stream::Inspection, m, [&](Rng& r, const Slot&) {
      return Row{r.pick(l.departments), r.pick(l.inspectionOffices), money(cents(r, 100, 600))};
    });
    costTable("过路费用", Stream::Tolls, m, [&](Rng& r, const Slot&) {
      return Row{r.pick(l.tollPlaces), money(cents(r, 5, 300)), r.pick(w_.staff)};
    });
    costTable("蓬靠费用", Stream::Covers, m, [&](Rng& r, const Slot&) {
      const qint64 n = r.between(1, 6);
      const qint64 price = cents(r, 50, 800);
      return Row{r.pick(l.coverItems), n, money(price), money(n * price)};
    });
    costTable("其它费用", Stream::Other, m, [&](Rng& r, const Slot&) {
      const Priced& p = pickOf(r, kOtherCosts);
      return Row{u(p.name), money(cents(r, p.low, p.high)), r.pick(w_.staff)};
    });
  }

  // Warnings fall due over the same months and the next three, so that the
  // reminder lists have something to show.
  void warnings(int m) {
    Rng r = rng(Stream::Warnings);
    const Lists& l = w_.lists;
    std::vector<Slot> s;
    s.reserve(size_t(m));
    // Draws its own slots, since drawSlots ends at today and warnings must also lie ahead. The
    // span is measured to three months after today, both ends included.
    const qint64 span = w_.start.daysTo(w_.today.addMonths(3));
    for (int i = 0; i < m; ++i) {
      const QDate d = w_.start.addDays(r.between(0, span));
      s.push_back({d, r.index(qsizetype(w_.vehicles.size()))});
    }
    std::stable_sort(s.begin(), s.end(),
                     [](const Slot& a, const Slot& b) { return a.date < b.date; });
    TableWriter t(c_, u("车辆预警"));
    count(t.write(m,
                  [&](int i) {
                    const Slot& x = s[size_t(i)];
                    // The vehicle's usual driver, without the chance of another that driverFor
                    // allows; name and mobile number are read from the same person.
                    const Person& d = w_.drivers[size_t(w_.vehicles[size_t(x.vehicle)].driver)];
                    // Dated once: no reading, no interval, not done.
                    return Row{
                        w_.plate(x.vehicle),    d.name,         d.mobile,        x.date,
                        r.pick(l.warningTypes), w_.remark(r),   engine::Value(), engine::Value(),
                        engine::Value(),        engine::Value()};
                  }),
          true);
  }

  // Borrowed from the caller, who must keep the connection open for the whole run.
  engine::Connection& c_;
  SampleOptions o_;
  World w_;
  SampleSummary summary_;
};

}  // namespace

// Only adds rows and removes none. Each table is written in its own transaction, not the run as a
// whole; errors reach the caller as exceptions, and the summary is returned only after the last
// table.
SampleSummary fillSampleData(engine::Connection& c, const SampleOptions& options) {
  return Generator(c, options).run();
}

}  // namespace logic
