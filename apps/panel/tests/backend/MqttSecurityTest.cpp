// A station's login and TLS link: where the password may come from, which options an address
// can use, and what a broker that checks logins, certificates and rights lets through.
#include "panel/MqttSecurity.h"

#include "panel/Form.h"
#include "panel/MqttSource.h"

#include "MosquittoBroker.h"
#include "QtTestApp.h"
#include "SourceRecorder.h"
#include "TempFolder.h"
#include "TestCertificates.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sys/stat.h>

namespace merv::panel {
namespace {

namespace fs = std::filesystem;
using merv::test::MosquittoBroker;
using merv::test::MqttPublisher;
using merv::test::TempFolder;
using merv::test::TestCertificates;

const fs::path SourceDir = MERVGAUGE_SOURCE_DIR;

std::string writeFile(const fs::path& path, const std::string& text, mode_t mode = 0600) {
    std::ofstream(path) << text;
    ::chmod(path.c_str(), mode);
    return path.string();
}

std::string errorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const std::exception& error) {
        return error.what();
    }
    return {};
}

TEST(PasswordFile, IsTakenOnlyWhenItsOwnerAloneCanReadIt) {
    TempFolder folder;
    for (const mode_t mode : {0600, 0400})
        EXPECT_EQ(readPasswordFile(writeFile(folder / "p", "s3cret\n", mode)), "s3cret") << mode;
    for (const mode_t mode : {0640, 0604, 0660, 0644, 0606}) {
        const std::string error =
            errorOf([&] { readPasswordFile(writeFile(folder / "p", "s3cret\n", mode)); });
        EXPECT_NE(error.find("chmod 600"), std::string::npos) << mode << ": " << error;
        EXPECT_EQ(error.find("s3cret"), std::string::npos) << "the message tells the password";
    }
}

TEST(PasswordFile, IsItsFirstLineAndNeverEmpty) {
    TempFolder folder;
    EXPECT_EQ(readPasswordFile(writeFile(folder / "p", "first\r\nsecond\n")), "first");
    EXPECT_EQ(readPasswordFile(writeFile(folder / "p", "no newline")), "no newline");
    for (const char* text : {"", "\n", "\r\nsecond\n"})
        EXPECT_NE(errorOf([&] { readPasswordFile(writeFile(folder / "p", text)); }), "") << text;
    EXPECT_NE(errorOf([&] { readPasswordFile(folder / "missing"); }).find("missing"),
              std::string::npos);
    fs::create_directory(folder / "dir");
    ::chmod((folder / "dir").c_str(), 0700);
    EXPECT_NE(errorOf([&] { readPasswordFile(folder / "dir"); }).find("not a regular file"),
              std::string::npos);
}

TEST(MqttSecurity, TheCommandLineReplacesWhatItGivesAndTheFormsPathsAreBesideTheForm) {
    const MqttSecurity form{"ca.crt", "", "", "north", "secrets/north"};
    const MqttSecurity resolved = resolvedBeside(form, "/plant/forms/boiler.json");
    EXPECT_EQ(resolved,
              (MqttSecurity{"/plant/forms/ca.crt", "", "", "north", "/plant/forms/secrets/north"}));
    EXPECT_EQ(resolvedBeside(MqttSecurity{"/etc/ca.crt"}, "/plant/f.json").caFile, "/etc/ca.crt");
    EXPECT_EQ(overridden(resolved, MqttSecurity{"", "", "", "south", ""}),
              (MqttSecurity{"/plant/forms/ca.crt", "", "", "south", "/plant/forms/secrets/north"}));
}

// "mqtt://user:secret@host" was refused as a malformed host; it must say where a login goes,
// and never repeat the password.
TEST(MqttAddress, ALoginInTheAddressSaysWhereALoginGoes) {
    for (const char* address :
         {"mqtt://user:secret@127.0.0.1:1883", "mqtts://user@broker:8883/plant"}) {
        const std::string error = errorOf([&] { readMqttAddress(address); });
        EXPECT_NE(error.find("--mqtt-user"), std::string::npos) << error;
        EXPECT_NE(error.find("--mqtt-password-file"), std::string::npos) << error;
        EXPECT_EQ(error.find("secret"), std::string::npos) << error;
    }
    const MqttAddress tls = readMqttAddress("mqtts://broker.plant:8883/site");
    EXPECT_TRUE(tls.tls);
    EXPECT_EQ(tls.host, "broker.plant");
    EXPECT_EQ(tls.prefix, "site");
    EXPECT_FALSE(readMqttAddress("mqtt://broker.plant:1883").tls);
}

TEST(MqttSource, RefusesSecurityItsAddressCannotUse) {
    TempFolder folder;
    const std::string ca = writeFile(folder / "ca.crt", "-", 0644);
    const std::string password = writeFile(folder / "password", "pw\n");
    struct Case {
        const char* what;
        const char* address;
        MqttSecurity security;
        const char* says;
    };
    for (const Case& c : std::initializer_list<Case>{
             {"TLS files on a plain link", "mqtt://127.0.0.1:1", {ca}, "need an mqtts:// address"},
             {"a certificate without its key", "mqtts://127.0.0.1:1", {ca, ca}, "--mqtt-key"},
             {"a CA file that is not there",
              "mqtts://127.0.0.1:1",
              {"/nonexistent/ca.crt"},
              "no such file"},
             {"a password without a user",
              "mqtt://127.0.0.1:1",
              {"", "", "", "", password},
              "needs a user"},
         }) {
        const std::string error =
            errorOf([&] { MqttSource(readMqttAddress(c.address), "north", c.security); });
        EXPECT_NE(error.find(c.says), std::string::npos) << c.what << ": " << error;
    }
    SourceOptions loggedIn;
    loggedIn.mqtt.user = "north";
    EXPECT_NE(
        errorOf([&] { openSource("sim", loggedIn); }).find("need an mqtt:// or mqtts:// source"),
        std::string::npos);
}

TEST(FormSource, KeepsTheLoginFilesAndNeverAPassword) {
    const std::string text =
        R"({"title":"T","source":{"address":"mqtts://broker:8883/plant","ca_file":"ca.crt",)"
        R"("user":"north","password_file":"north.pw"},"gauges":[{"bag":{},"row":0,"col":0}]})";
    const Form form = readForm(text, "f.json");
    EXPECT_EQ(form.source, "mqtts://broker:8883/plant");
    EXPECT_EQ(form.sourceSecurity, (MqttSecurity{"ca.crt", "", "", "north", "north.pw"}));
    TempFolder folder;
    saveForm(folder / "f.json", form);
    EXPECT_EQ(loadForm(folder / "f.json").sourceSecurity, form.sourceSecurity);

    const std::string withPassword =
        R"({"title":"T","source":{"address":"mqtt://b:1","user":"u","password":"hunter2"},)"
        R"("gauges":[{"bag":{},"row":0,"col":0}]})";
    const std::string error = errorOf([&] { readForm(withPassword, "f.json"); });
    EXPECT_NE(error.find("a password never stands in a form"), std::string::npos) << error;
    EXPECT_EQ(error.find("hunter2"), std::string::npos) << error;
}

// A broker as a plant runs it: TLS only, a login for everyone, and the rights of the example ACL.
class SecureBroker : public ::testing::Test {
protected:
    void SetUp() override {
        merv::test::ensureQtApp();
        const std::string passwords = (folder / "passwords").string();
        for (const char* user :
             {"field-gateway", "operator-north", "operator-south", "viewer-lobby"})
            add(user, std::string(user) + "-pw");
        broker = std::make_unique<MosquittoBroker>(
            certificates.brokerConfig() + "allow_anonymous false\npassword_file " + passwords +
            "\nacl_file " + (SourceDir / "examples/broker/acl").string() + "\n");
    }
    // Adds a login to the broker's password file (read when the broker starts).
    void add(const std::string& user, const std::string& password) {
        const std::string passwords = (folder / "passwords").string();
        const std::string create = fs::exists(passwords) ? "" : " -c";
        ASSERT_EQ(std::system(("mosquitto_passwd" + create + " -b " + passwords + " " + user + " " +
                               password)
                                  .c_str()),
                  0);
    }
    std::unique_ptr<MqttSource> station(const std::string& user, const std::string& password,
                                        const std::string& host = "127.0.0.1") {
        const std::string file = writeFile(folder / (user + ".password"), password + "\n");
        auto source = std::make_unique<MqttSource>(
            readMqttAddress("mqtts://" + host + ":" + std::to_string(broker->port()) + "/plant"),
            user, MqttSecurity{certificates.ca(), "", "", user, file});
        return source;
    }
    // Publishes as user and waits until the broker has taken it.
    void publishAs(const std::string& user, const std::string& topic, const std::string& payload) {
        MqttPublisher publisher(broker->port(), user, user + "-pw", certificates.ca());
        publisher.publish(topic, payload);
        ASSERT_TRUE(publisher.waitUntilTaken());
    }
    static bool said(const SourceRecorder& recorder, const std::string& part) {
        for (const auto& detail : recorder.details)
            if (detail.find(part) != std::string::npos)
                return true;
        return false;
    }

    TempFolder folder;
    TestCertificates certificates;
    std::unique_ptr<MosquittoBroker> broker;
};

TEST_F(SecureBroker, AStationLoggedInOverTlsReadsTheGatewaysValues) {
    auto north = station("operator-north", "operator-north-pw");
    SourceRecorder seen(*north);
    north->start({{"boiler/drum/pressure"}});
    ASSERT_TRUE(seen.waitFor([&] { return seen.connected(); }))
        << ::testing::PrintToString(seen.details);
    publishAs("field-gateway", "plant/boiler/drum/pressure", "41.5");
    ASSERT_TRUE(seen.waitFor([&] { return !seen.values.empty(); }));
    EXPECT_EQ(seen.values, std::vector<std::string>{"boiler/drum/pressure=41.5"});
}

TEST_F(SecureBroker, ARefusedLoginIsToldAndTheStationGetsInOnceTheBrokerTakesIt) {
    auto north = station("operator-new", "its-pw");
    SourceRecorder seen(*north);
    north->start({{"boiler/drum/pressure"}});
    ASSERT_TRUE(seen.waitFor([&] { return said(seen, "refused the login of user operator-new"); }))
        << ::testing::PrintToString(seen.details);
    EXPECT_TRUE(said(seen, "trying again"));
    EXPECT_FALSE(seen.connected());
    for (const auto& detail : seen.details)
        EXPECT_EQ(detail.find("its-pw"), std::string::npos) << detail;
    add("operator-new", "its-pw");
    broker->restart();
    EXPECT_TRUE(seen.waitFor([&] { return seen.connected(); }, 40000))
        << ::testing::PrintToString(seen.details);
}

TEST_F(SecureBroker, ACertificateTheCaDidNotSignIsTold) {
    const std::string file = writeFile(folder / "north.password", "operator-north-pw\n");
    MqttSource north(readMqttAddress("mqtts://127.0.0.1:" + std::to_string(broker->port())),
                     "north", MqttSecurity{certificates.otherCa(), "", "", "operator-north", file});
    SourceRecorder seen(north);
    north.start({{"boiler/drum/pressure"}});
    EXPECT_TRUE(seen.waitFor([&] { return said(seen, "does not verify against the CA"); }))
        << ::testing::PrintToString(seen.details);
    EXPECT_FALSE(seen.connected());
}

TEST_F(SecureBroker, ABrokerWhoseCertificateNamesAnotherHostIsToldUntilItsCertificateIsPutRight) {
    // The certificate is for 127.0.0.1 alone.
    auto north = station("operator-north", "operator-north-pw", "localhost");
    SourceRecorder seen(*north);
    north->start({{"boiler/drum/pressure"}});
    EXPECT_TRUE(seen.waitFor([&] { return said(seen, "not for the host in the address"); }))
        << ::testing::PrintToString(seen.details);
    EXPECT_FALSE(seen.connected());
    certificates.renameBroker("DNS:localhost,IP:127.0.0.1");
    broker->restart();
    EXPECT_TRUE(seen.waitFor([&] { return seen.connected(); }, 40000))
        << ::testing::PrintToString(seen.details);
}

// The rights of the example ACL: a viewer and the field gateway cannot acknowledge, the gateway
// alone writes values; an operator's acknowledgement gets through, so the path itself works.
TEST_F(SecureBroker, AClientWithoutTheRightGetsNothingThrough) {
    auto north = station("operator-north", "operator-north-pw");
    auto south = station("operator-south", "operator-south-pw");
    auto viewer = station("viewer-lobby", "viewer-lobby-pw");
    SourceRecorder seenByNorth(*north), seenByViewer(*viewer);
    for (MqttSource* source : {north.get(), south.get(), viewer.get()})
        source->start({{"boiler/drum/pressure"}});
    ASSERT_TRUE(seenByNorth.waitFor(
        [&] { return north->isConnected() && south->isConnected() && viewer->isConnected(); }));
    const AlarmTransition ack{QDateTime::currentMSecsSinceEpoch(),
                              "",
                              "Drum pressure",
                              AlarmKind::AlarmHigh,
                              Transition::Acknowledged,
                              0,
                              "boiler/drum/pressure"};
    viewer->publishAcknowledgement(ack, ack.timeMs - 1000);
    publishAs("field-gateway", "plant/mervgauge/ack",
              writeAcknowledgement({{ack.timeMs, "operator-south", ack.variable, ack.kind,
                                     ack.transition, 0, ack.tag, "forger"}}));
    publishAs("viewer-lobby", "plant/boiler/drum/pressure", "99");
    QTest::qWait(1000);
    EXPECT_TRUE(seenByNorth.acknowledgements.empty())
        << ::testing::PrintToString(seenByNorth.acknowledgements);
    EXPECT_TRUE(seenByNorth.values.empty()) << ::testing::PrintToString(seenByNorth.values);

    // What the rights allow does get through, on the same paths.
    publishAs("field-gateway", "plant/boiler/drum/pressure", "47");
    south->publishAcknowledgement(ack, ack.timeMs - 1000);
    EXPECT_TRUE(seenByNorth.waitFor([&] { return !seenByNorth.acknowledgements.empty(); }));
    EXPECT_TRUE(seenByNorth.waitFor([&] { return !seenByNorth.values.empty(); }));
    EXPECT_TRUE(seenByViewer.waitFor([&] { return !seenByViewer.acknowledgements.empty(); }));
}

} // namespace
} // namespace merv::panel
