<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru" sourcelanguage="en">
<context>
    <name></name>
    <message id="tray_show">
        <source>Show</source>
        <translation>Показать</translation>
    </message>
    <message id="tray_hide">
        <source>Hide</source>
        <translation>Скрыть</translation>
    </message>
    <message id="tray_exit">
        <source>Exit</source>
        <translation>Выход</translation>
    </message>
    <message id="login_forgot_password">
        <source>Forgot Password</source>
        <translation>Забыл пароль</translation>
    </message>
    <message id="login_register">
        <source>Register</source>
        <translation>Рег-ция</translation>
    </message>
    <message id="login_email_not_found">
        <source>Email does not exist</source>
        <translation>Email не найден</translation>
    </message>
    <message id="login_logged_in">
        <source>Logged in</source>
        <translation>Вход выполнен</translation>
    </message>
    <message id="agree_terms_inline">
        <source>Terms of Service</source>
        <extracomment>Link inside the agreement line and the membership statement.</extracomment>
        <translation>Условиями</translation>
    </message>
    <message id="agree_terms_title">
        <source>Terms of Service</source>
        <extracomment>Title of the terms page and of its row on the about page.</extracomment>
        <translation>Условия</translation>
    </message>
    <message id="agree_and">
        <source> and </source>
        <extracomment>Joins the two links of the agreement line; keep the surrounding spaces where the language needs them.</extracomment>
        <translation> и </translation>
    </message>
    <message id="agree_privacy_policy">
        <source>Privacy Policy</source>
        <translation>Конфиденциальность</translation>
    </message>
    <message id="bind_code">
        <source>Code</source>
        <translation>Код</translation>
    </message>
    <message id="bind_submit">
        <source>Submit</source>
        <translation>Отправить</translation>
    </message>
    <message id="bind_enter_email">
        <source>Please enter email</source>
        <translation>Введите Email</translation>
    </message>
    <message id="bind_enter_code">
        <source>Please enter email verification code</source>
        <translation>Введите код</translation>
    </message>
    <message id="bind_enter_password">
        <source>Please enter password</source>
        <translation>Введите пароль</translation>
    </message>
    <message id="bind_enter_password_again">
        <source>Enter password again</source>
        <translation>Повторите пароль</translation>
    </message>
    <message id="bind_abuse_notice">
        <source>Bind email for multi-device login. Abuse leads to ban.</source>
        <translation>Привяжите Email для мульти-входа. Злоупотребление = бан.</translation>
    </message>
    <message id="bind_fill_all">
        <source>Please fill in complete information</source>
        <translation>Заполните все</translation>
    </message>
    <message id="bind_email_format_error">
        <source>Email format error</source>
        <translation>Неверный Email</translation>
    </message>
    <message id="bind_password_mismatch">
        <source>Password mismatch</source>
        <translation>Пароли не совпали</translation>
    </message>
    <message id="conn_vip_expired">
        <source>VIP expired, connection disconnected</source>
        <translation>VIP истек, отключено</translation>
    </message>
    <message id="conn_disconnect_failed">
        <source>Disconnection failed</source>
        <translation>Ошибка откл.</translation>
    </message>
    <message id="conn_lost">
        <source>Connection lost</source>
        <translation>Соединение потеряно</translation>
    </message>
    <message id="conn_timeout">
        <source>Connection timeout</source>
        <translation>Тайм-аут, повторите</translation>
    </message>
    <message id="conn_start_failed">
        <source>Start failed</source>
        <translation>Ошибка запуска</translation>
    </message>
    <message id="conn_timeout_check_network">
        <source>Timeout, please check network.</source>
        <translation>Тайм-аут, проверьте сеть</translation>
    </message>
    <message id="conn_allow_permission">
        <source>Allow VPN permission in Settings.</source>
        <translation>Разрешите VPN</translation>
    </message>
    <message id="conn_config_error">
        <source>VPN config error, please reset.</source>
        <translation>Ошибка конфига VPN, сбросьте</translation>
    </message>
    <message id="conn_connecting">
        <source>Connecting...</source>
        <translation>Подключение...</translation>
    </message>
    <message id="conn_disconnecting">
        <source>Disconnecting...</source>
        <translation>Отключение...</translation>
    </message>
    <message id="conn_login_first">
        <source>Please login first</source>
        <translation>Войдите сначала</translation>
    </message>
    <message id="conn_ai_route">
        <source>AI Route</source>
        <translation>AI Route</translation>
    </message>
    <message id="header_logout">
        <source>Logout</source>
        <translation>Выйти</translation>
    </message>
    <message id="header_login">
        <source>Login</source>
        <translation>Вход</translation>
    </message>
    <message id="header_not_vip">
        <source>You are not a VIP</source>
        <translation>Вы не VIP</translation>
    </message>
    <message id="header_mobile">
        <source>Mobile</source>
        <translation>Мобильный</translation>
    </message>
    <message id="header_all_devices">
        <source>All Devices</source>
        <extracomment>Package type badge of the user header.</extracomment>
        <translation>Все устр.</translation>
    </message>
    <message id="header_copied">
        <source>Copied successfully</source>
        <translation>Скопировано</translation>
    </message>
    <message id="region_load_local_nodes">
        <source>Load suitable local network nodes</source>
        <translation>Загрузить подходящие локальные узлы</translation>
    </message>
    <message id="region_mainland_china">
        <source>Mainland China</source>
        <translation>Китай</translation>
    </message>
    <message id="region_other">
        <source>Other Regions</source>
        <translation>Другие</translation>
    </message>
    <message id="region_select_title">
        <source>Select Region</source>
        <translation>Регион</translation>
    </message>
    <message id="region_select_subtitle">
        <source>Select the most suitable server region</source>
        <translation>Выберите сервер</translation>
    </message>
    <message id="common_tagline">
        <source>CONNECT THE FUTURE</source>
        <translation>СВЯЗЬ С БУДУЩИМ</translation>
    </message>
    <message id="node_load">
        <source>Load</source>
        <extracomment>Followed by &quot;: &quot; and a percentage, joined by the screen.</extracomment>
        <translation>Загр.</translation>
    </message>
    <message id="node_connected">
        <source>Connected</source>
        <translation>ПОДКЛЮЧЕНО</translation>
    </message>
    <message id="node_fast">
        <source>FAST</source>
        <translation>БЫСТРО</translation>
    </message>
    <message id="node_switch">
        <source>Switch Node</source>
        <translation>Сменить узел</translation>
    </message>
    <message id="node_auto_connect_title">
        <source>Auto Connect</source>
        <extracomment>Automatic mode as a node title (node list, home page strip).</extracomment>
        <translation>Авто</translation>
    </message>
    <message id="node_auto_connect_item">
        <source>Auto Connect</source>
        <extracomment>Automatic selection item of the node list, followed by an AI tag.</extracomment>
        <translation>Смарт</translation>
    </message>
    <message id="common_loading">
        <source>Loading...</source>
        <translation>Загрузка...</translation>
    </message>
    <message id="node_timeout_retry">
        <source>Connection timeout, please try again</source>
        <translation>Тайм-аут! Повторите</translation>
    </message>
    <message id="conn_failed">
        <source>Connection failed</source>
        <translation>Ошибка, повторите</translation>
    </message>
    <message id="conn_no_system_proxy">
        <source>System proxy not available on this desktop; use the terminal proxy</source>
        <translation>Системный прокси здесь недоступен; используйте прокси терминала</translation>
    </message>
    <message id="common_switch_success">
        <source>Switch success</source>
        <translation>Переключено</translation>
    </message>
    <message id="node_start_failed_retry">
        <source>Start Failed! Try again</source>
        <translation>Ошибка! Повторите</translation>
    </message>
    <message id="node_vpn_timeout">
        <source>VPN timeout</source>
        <translation>Тайм-аут VPN</translation>
    </message>
    <message id="node_fastest_server">
        <source>Fastest Server</source>
        <translation>Быстрый</translation>
    </message>
    <message id="node_connect">
        <source>Connect</source>
        <translation>Подключить</translation>
    </message>
    <message id="node_optimized">
        <source>Optimized to best node</source>
        <translation>Лучший узел</translation>
    </message>
    <message id="node_auto_select">
        <source>Auto-select Fastest</source>
        <translation>Поиск узла</translation>
    </message>
    <message id="country_united_states">
        <source>United States</source>
        <translation>США</translation>
    </message>
    <message id="country_singapore">
        <source>Singapore</source>
        <translation>Сингапур</translation>
    </message>
    <message id="country_japan">
        <source>Japan</source>
        <translation>Япония</translation>
    </message>
    <message id="country_south_korea">
        <source>South Korea</source>
        <translation>Южная Корея</translation>
    </message>
    <message id="country_hong_kong">
        <source>Hong Kong</source>
        <translation>Гонконг</translation>
    </message>
    <message id="country_united_kingdom">
        <source>United Kingdom</source>
        <translation>Великобритания</translation>
    </message>
    <message id="country_germany">
        <source>Germany</source>
        <translation>Германия</translation>
    </message>
    <message id="country_canada">
        <source>Canada</source>
        <translation>Канада</translation>
    </message>
    <message id="country_australia">
        <source>Australia</source>
        <translation>Австралия</translation>
    </message>
    <message id="country_india">
        <source>India</source>
        <translation>Индия</translation>
    </message>
    <message id="country_france">
        <source>France</source>
        <translation>Франция</translation>
    </message>
    <message id="country_china">
        <source>China</source>
        <translation>Китай</translation>
    </message>
    <message id="country_taiwan">
        <source>Taiwan</source>
        <translation>Тайвань</translation>
    </message>
    <message id="country_all_regions">
        <source>All Regions</source>
        <translation>Все регионы</translation>
    </message>
    <message id="country_auto">
        <source>Auto</source>
        <translation>Авто</translation>
    </message>
    <message id="country_netherlands">
        <source>Netherlands</source>
        <translation>Нидерланды</translation>
    </message>
    <message id="country_russia">
        <source>Russia</source>
        <translation>Россия</translation>
    </message>
    <message id="country_turkey">
        <source>Turkey</source>
        <translation>Турция</translation>
    </message>
    <message id="country_italy">
        <source>Italy</source>
        <translation>Италия</translation>
    </message>
    <message id="country_spain">
        <source>Spain</source>
        <translation>Испания</translation>
    </message>
    <message id="country_sweden">
        <source>Sweden</source>
        <translation>Швеция</translation>
    </message>
    <message id="country_switzerland">
        <source>Switzerland</source>
        <translation>Швейцария</translation>
    </message>
    <message id="country_ukraine">
        <source>Ukraine</source>
        <translation>Украина</translation>
    </message>
    <message id="country_poland">
        <source>Poland</source>
        <translation>Польша</translation>
    </message>
    <message id="country_indonesia">
        <source>Indonesia</source>
        <translation>Индонезия</translation>
    </message>
    <message id="country_thailand">
        <source>Thailand</source>
        <translation>Таиланд</translation>
    </message>
    <message id="country_vietnam">
        <source>Vietnam</source>
        <translation>Вьетнам</translation>
    </message>
    <message id="country_malaysia">
        <source>Malaysia</source>
        <translation>Малайзия</translation>
    </message>
    <message id="country_philippines">
        <source>Philippines</source>
        <translation>Филиппины</translation>
    </message>
    <message id="country_brazil">
        <source>Brazil</source>
        <translation>Бразилия</translation>
    </message>
    <message id="country_argentina">
        <source>Argentina</source>
        <translation>Аргентина</translation>
    </message>
    <message id="country_mexico">
        <source>Mexico</source>
        <translation>Мексика</translation>
    </message>
    <message id="country_south_africa">
        <source>South Africa</source>
        <translation>ЮАР</translation>
    </message>
    <message id="country_uae">
        <source>UAE</source>
        <translation>ОАЭ</translation>
    </message>
    <message id="country_israel">
        <source>Israel</source>
        <translation>Израиль</translation>
    </message>
    <message id="country_portugal">
        <source>Portugal</source>
        <translation>Португалия</translation>
    </message>
    <message id="country_ireland">
        <source>Ireland</source>
        <translation>Ирландия</translation>
    </message>
    <message id="country_finland">
        <source>Finland</source>
        <translation>Финляндия</translation>
    </message>
    <message id="country_denmark">
        <source>Denmark</source>
        <translation>Дания</translation>
    </message>
    <message id="country_norway">
        <source>Norway</source>
        <translation>Норвегия</translation>
    </message>
    <message id="country_new_zealand">
        <source>New Zealand</source>
        <translation>Новая Зеландия</translation>
    </message>
    <message id="country_austria">
        <source>Austria</source>
        <translation>Австрия</translation>
    </message>
    <message id="country_romania">
        <source>Romania</source>
        <translation>Румыния</translation>
    </message>
    <message id="country_czech_republic">
        <source>Czech Republic</source>
        <translation>Чехия</translation>
    </message>
    <message id="country_hungary">
        <source>Hungary</source>
        <translation>Венгрия</translation>
    </message>
    <message id="country_belgium">
        <source>Belgium</source>
        <translation>Бельгия</translation>
    </message>
    <message id="country_bulgaria">
        <source>Bulgaria</source>
        <translation>Болгария</translation>
    </message>
    <message id="country_greece">
        <source>Greece</source>
        <translation>Греция</translation>
    </message>
    <message id="country_iceland">
        <source>Iceland</source>
        <translation>Исландия</translation>
    </message>
    <message id="country_chile">
        <source>Chile</source>
        <translation>Чили</translation>
    </message>
    <message id="country_colombia">
        <source>Colombia</source>
        <translation>Колумбия</translation>
    </message>
    <message id="country_peru">
        <source>Peru</source>
        <translation>Перу</translation>
    </message>
    <message id="country_saudi_arabia">
        <source>Saudi Arabia</source>
        <translation>Саудовская Аравия</translation>
    </message>
    <message id="country_egypt">
        <source>Egypt</source>
        <translation>Египет</translation>
    </message>
    <message id="country_kazakhstan">
        <source>Kazakhstan</source>
        <translation>Казахстан</translation>
    </message>
    <message id="notice_announcement_title">
        <source>System Announcement</source>
        <translation>Объявление</translation>
    </message>
    <message id="notice_got_it">
        <source>Got it</source>
        <translation>Понятно</translation>
    </message>
    <message id="notice_vip_expired_title">
        <source>VIP Expired</source>
        <translation>VIP истек</translation>
    </message>
    <message id="notice_vip_expired_text">
        <source>VIP expired. Please renew.</source>
        <translation>VIP истек. Продлите подписку.</translation>
    </message>
    <message id="notice_remind_later">
        <source>Remind me later</source>
        <translation>Напомнить позже</translation>
    </message>
    <message id="notice_renew_now">
        <source>Renew Now</source>
        <translation>Продлить</translation>
    </message>
    <message id="notice_welcome_title">
        <source>Welcome</source>
        <translation>Привет</translation>
    </message>
    <message id="notice_welcome_one_click">
        <source>One-click connect, high speed.</source>
        <translation>В один клик, высокая скорость</translation>
    </message>
    <message id="notice_welcome_multi_device">
        <source>Multi-device, High Speed.</source>
        <translation>Мультиплатформа, высокая скорость.</translation>
    </message>
    <message id="notice_bank_grade_encryption">
        <source>Bank-grade Encryption</source>
        <translation>Шифрование</translation>
    </message>
    <message id="notice_global_fast_nodes">
        <source>Global Fast Nodes</source>
        <translation>Глобальная скорость</translation>
    </message>
    <message id="notice_multi_device_support">
        <source>Multi-device Support</source>
        <translation>Мульти-устройство</translation>
    </message>
    <message id="notice_vip_activated">
        <source>🎉 VIP Activated</source>
        <translation>🎉 VIP активен</translation>
    </message>
    <message id="notice_welcome_vip">
        <source>Welcome to VIP!</source>
        <translation>Вы стали VIP</translation>
    </message>
    <message id="notice_high_speed">
        <source>High Speed</source>
        <translation>Высокая скорость</translation>
    </message>
    <message id="notice_global_access">
        <source>Global Access</source>
        <translation>Глобальный доступ</translation>
    </message>
    <message id="notice_exclusive_security">
        <source>Exclusive Security</source>
        <translation>Защита</translation>
    </message>
    <message id="notice_vip_badge">
        <source>VIP Badge</source>
        <translation>VIP значок</translation>
    </message>
    <message id="notice_later">
        <source>Later</source>
        <translation>Позже</translation>
    </message>
    <message id="notice_experience_now">
        <source>Experience Now</source>
        <translation>Начать</translation>
    </message>
    <message id="notice_trial_activated">
        <source>🎉 Trial Activated</source>
        <translation>🎉 Тест активен</translation>
    </message>
    <message id="notice_trial_text">
        <source>5-min VIP trial started. Enjoy!</source>
        <translation>Вам дано 5 мин VIP. Начинайте!</translation>
    </message>
    <message id="common_cancel">
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message id="common_confirm">
        <source>Confirm</source>
        <translation>Подтвердить</translation>
    </message>
    <message id="notice_account_offline">
        <source>🚫 Account Offline</source>
        <translation>🚫 Аккаунт оффлайн</translation>
    </message>
    <message id="notice_offline_text">
        <source>This account is signed in on too many devices, so this device has been signed out.</source>
        <extracomment>Shown in the account-offline notice when the server gives no message of its own.</extracomment>
        <translation>Аккаунт используется на слишком многих устройствах, поэтому это устройство отключено.</translation>
    </message>
    <message id="vip_privileges_title">
        <source>VIP Privileges</source>
        <translation>Привилегии VIP</translation>
    </message>
    <message id="vip_gaming_title">
        <source>Global Gaming</source>
        <translation>Онлайн-игры</translation>
    </message>
    <message id="vip_gaming_subtitle">
        <source>Ultra-low Latency, Dominate Global</source>
        <translation>Сверхнизкий пинг по всему миру</translation>
    </message>
    <message id="vip_wisdom_title">
        <source>Global Wisdom</source>
        <translation>Мир знаний</translation>
    </message>
    <message id="vip_wisdom_subtitle">
        <source>Direct Line to Ivy League</source>
        <translation>Прямой доступ к Лиге плюща</translation>
    </message>
    <message id="vip_shopping_title">
        <source>Global Shopping</source>
        <translation>Мировой шопинг</translation>
    </message>
    <message id="vip_shopping_subtitle">
        <source>Global Goods, Instant Snatch</source>
        <translation>Товары со всего мира в один клик</translation>
    </message>
    <message id="vip_cloud_title">
        <source>Cloud Collaboration</source>
        <translation>Работа в облаке</translation>
    </message>
    <message id="vip_cloud_subtitle">
        <source>HD Global Meetings, Zero Lag</source>
        <translation>HD-созвоны без задержек</translation>
    </message>
    <message id="vip_vision_title">
        <source>Global Vision</source>
        <translation>Взгляд на мир</translation>
    </message>
    <message id="vip_vision_subtitle">
        <source>Sync Silicon Valley Trends</source>
        <translation>Тренды Кремниевой долины</translation>
    </message>
    <message id="vip_streaming_title">
        <source>Streaming Boost</source>
        <translation>Быстрый стриминг</translation>
    </message>
    <message id="vip_streaming_subtitle">
        <source>Instant 4K/8K, Immersive</source>
        <translation>4K/8K мгновенно, полное погружение</translation>
    </message>
    <message id="vip_roaming_title">
        <source>Global Roaming</source>
        <translation>Мировой роуминг</translation>
    </message>
    <message id="vip_roaming_subtitle">
        <source>Borderless Digital Life</source>
        <translation>Цифровая жизнь без границ</translation>
    </message>
    <message id="vip_encrypted_title">
        <source>Encrypted Channel</source>
        <translation>Шифрованный канал</translation>
    </message>
    <message id="vip_encrypted_subtitle">
        <source>Quantum Encryption, Total Privacy</source>
        <translation>Квантовое шифрование, полная приватность</translation>
    </message>
    <message id="vip_description">
        <source>Description</source>
        <translation>Описание</translation>
    </message>
    <message id="vip_statement">
        <source>Subscription auto-renews and is charged to iTunes Account. Manage or cancel in Account Settings anytime. Unused free trial is forfeited upon purchase.</source>
        <translation>Подписка продлевается автоматически, оплата списывается с аккаунта iTunes. Управлять подпиской или отменить её можно в настройках аккаунта. Неиспользованный пробный период сгорает при покупке.</translation>
    </message>
    <message id="vip_auto_renewal">
        <source>Auto-renewal Agreement</source>
        <translation>Автопродлением</translation>
    </message>
    <message id="vip_other_payment">
        <source>Can&apos;t pay? Try other payment methods</source>
        <translation>Не проходит оплата? Другие способы</translation>
    </message>
    <message id="vip_all_devices_tab">
        <source>All Devices</source>
        <extracomment>Device-plan card of the membership page.</extracomment>
        <translation>Все устройства</translation>
    </message>
    <message id="vip_mobile_pc">
        <source>Mobile + PC Access</source>
        <translation>Телефон + ПК</translation>
    </message>
    <message id="vip_flash_sale">
        <source>Flash Sale</source>
        <translation>Акция</translation>
    </message>
    <message id="vip_day">
        <source>Day</source>
        <translation>День</translation>
    </message>
    <message id="vip_month">
        <source>Month</source>
        <translation>Месяц</translation>
    </message>
    <message id="vip_year">
        <source>Year</source>
        <translation>Год</translation>
    </message>
    <message id="pay_no_methods">
        <source>Cannot get payment methods</source>
        <translation>Нет способов оплаты</translation>
    </message>
    <message id="pay_method_title">
        <source>Payment Method</source>
        <translation>Способ оплаты</translation>
    </message>
    <message id="pay_failed">
        <source>Payment failed, please contact support</source>
        <translation>Ошибка, пишите в поддержку</translation>
    </message>
    <message id="pay_confirm_title">
        <source>Payment Confirmation</source>
        <translation>Подтверждение оплаты</translation>
    </message>
    <message id="pay_confirm_question">
        <source>Please confirm if payment was successful?</source>
        <translation>Оплата прошла успешно?</translation>
    </message>
    <message id="pay_paid_confirm">
        <source>Paid, Confirm</source>
        <translation>Оплачено</translation>
    </message>
    <message id="pay_success">
        <source>Payment successful, go speed up</source>
        <translation>Оплата прошла, ускоряйтесь!</translation>
    </message>
    <message id="pay_not_yet">
        <source>Payment not successful yet. If you have questions, please contact support</source>
        <translation>Оплата ещё не прошла. Вопросы — в поддержку</translation>
    </message>
    <message id="pay_order_error">
        <source>Order error, please contact support</source>
        <translation>Ошибка заказа, пишите в поддержку</translation>
    </message>
    <message id="mine_title">
        <source>Mine</source>
        <translation>Профиль</translation>
    </message>
    <message id="mine_premium_member">
        <source>Premium Member</source>
        <translation>VIP</translation>
    </message>
    <message id="mine_contact_support">
        <source>Contact Support</source>
        <translation>Поддержка</translation>
    </message>
    <message id="mine_multi_login">
        <source>Multi-Login</source>
        <translation>Мульти-вход</translation>
    </message>
    <message id="mine_help">
        <source>Help</source>
        <translation>Помощь</translation>
    </message>
    <message id="mine_share_app">
        <source>Share App</source>
        <translation>Поделиться</translation>
    </message>
    <message id="mine_delete_account">
        <source>Delete Account</source>
        <translation>Удалить аккаунт</translation>
    </message>
    <message id="mine_not_logged_in">
        <source>Not logged in</source>
        <translation>Не вошли</translation>
    </message>
    <message id="mine_confirm_deletion">
        <source>Confirm Deletion</source>
        <translation>Подтвердить</translation>
    </message>
    <message id="mine_deletion_warning">
        <source>All data will be cleared after deletion. Are you sure you want to delete your account?</source>
        <translation>Данные удалятся. Удалить?</translation>
    </message>
    <message id="mine_account_deleted">
        <source>Account deleted successfully</source>
        <translation>Удалено</translation>
    </message>
    <message id="settings_advanced">
        <source>Advanced Settings</source>
        <translation>Расширенные</translation>
    </message>
    <message id="settings_region">
        <source>Region Selection</source>
        <translation>Выбор региона</translation>
    </message>
    <message id="settings_region_subtitle">
        <source>Select Server Region</source>
        <translation>Регион серверов</translation>
    </message>
    <message id="settings_language">
        <source>Language</source>
        <translation>Язык</translation>
    </message>
    <message id="settings_site_protection">
        <source>Site Protection</source>
        <translation>Защита сайтов</translation>
    </message>
    <message id="settings_ad_blocking">
        <source>Ad Blocking</source>
        <translation>Блокировка рекламы</translation>
    </message>
    <message id="about_title">
        <source>About Us</source>
        <translation>О нас</translation>
    </message>
    <message id="help_title">
        <source>Help Center</source>
        <translation>Центр помощи</translation>
    </message>
    <message id="help_welcome">
        <source>Welcome to Help Center</source>
        <translation>Добро пожаловать в центр помощи</translation>
    </message>
    <message id="help_hero_subtitle">
        <source>Provides App usage guide and technical support</source>
        <translation>Инструкции и техподдержка</translation>
    </message>
    <message id="help_common_problems">
        <source>Common Problems</source>
        <translation>Частые вопросы</translation>
    </message>
    <message id="help_downloads">
        <source>Downloads</source>
        <translation>Загрузки</translation>
    </message>
    <message id="help_support">
        <source>Support</source>
        <translation>Поддержка</translation>
    </message>
    <message id="help_connection_issues">
        <source>Connection Issues</source>
        <translation>Подключение</translation>
    </message>
    <message id="help_speed_optimization">
        <source>Speed Optimization</source>
        <translation>Скорость</translation>
    </message>
    <message id="help_account_settings">
        <source>Account Settings</source>
        <translation>Аккаунт</translation>
    </message>
    <message id="help_connection_text">
        <source>1. Check your network connection
2. Try switching server nodes
3. Restart the app
4. Check firewall settings</source>
        <translation>1. Проверьте подключение к сети
2. Смените узел сервера
3. Перезапустите приложение
4. Проверьте настройки брандмауэра</translation>
    </message>
    <message id="help_speed_text">
        <source>1. Choose closer servers with lower latency
2. Use Wi-Fi or wired connection
3. Close bandwidth-heavy background apps
4. Check local network speed</source>
        <translation>1. Выбирайте ближние серверы с низким пингом
2. Используйте Wi-Fi или кабель
3. Закройте фоновые приложения, нагружающие сеть
4. Проверьте скорость своей сети</translation>
    </message>
    <message id="help_account_text">
        <source>1. Manage account info in Settings
2. Change password and bind email
3. Check subscription status
4. Manage logged-in devices
5. To log in on another device, bind your email on the Profile page first, then sign in with email. We allow up to 2 devices only. Avoid frequent device switching to prevent service disruption.</source>
        <translation>1. Управляйте данными аккаунта в настройках
2. Смените пароль и привяжите Email
3. Проверьте статус подписки
4. Управляйте устройствами, где выполнен вход
5. Чтобы войти на другом устройстве, сначала привяжите Email на странице профиля, затем войдите по Email. Допускается не более 2 устройств. Не меняйте устройства слишком часто, иначе доступ может прерваться.</translation>
    </message>
    <message id="help_mac_start_title">
        <source>macOS app won&apos;t start after restart?</source>
        <translation>Не запускается на macOS после перезагрузки?</translation>
    </message>
    <message id="help_mac_start_text">
        <source>If you encounter issues starting the app on macOS, even after a system restart, please try downloading our offline version.</source>
        <translation>Если приложение не запускается на macOS даже после перезагрузки системы, скачайте офлайн-версию.</translation>
    </message>
    <message id="help_download_offline">
        <source>Download macOS Offline Version</source>
        <translation>Скачать офлайн-версию для macOS</translation>
    </message>
    <message id="help_more_clients_title">
        <source>Download More Clients</source>
        <translation>Скачать другие версии</translation>
    </message>
    <message id="help_more_clients_text">
        <source>Visit our official website to download clients for different platforms, including Windows, macOS, iOS, Android, etc.</source>
        <translation>На нашем сайте есть клиенты для Windows, macOS, iOS, Android и других платформ.</translation>
    </message>
    <message id="help_visit_website">
        <source>Visit Official Website</source>
        <translation>Перейти на сайт</translation>
    </message>
    <message id="help_contact_us">
        <source>Contact Us</source>
        <translation>Связаться с нами</translation>
    </message>
    <message id="help_contact_text">
        <source>For any questions, email our technical support team at %1. You can also contact us via the mobile client or the customer service system on our official website.</source>
        <extracomment>%1 is the support e-mail address; the help page fills it in at run time.</extracomment>
        <translation>Есть вопросы? Напишите нашей техподдержке: %1. Также можно связаться с нами через мобильное приложение или службу поддержки на нашем сайте.</translation>
    </message>
    <message id="help_send_email">
        <source>Send Email</source>
        <translation>Написать письмо</translation>
    </message>
    <message id="help_close">
        <source>Close</source>
        <translation>Закрыть</translation>
    </message>
    <message id="help_email_launched">
        <source>Email client launched</source>
        <translation>Почтовый клиент открыт</translation>
    </message>
    <message id="help_email_copied">
        <source>Email address copied to clipboard</source>
        <translation>Адрес почты скопирован</translation>
    </message>
    <message id="help_redirect_website">
        <source>Redirecting to official website</source>
        <translation>Переход на сайт</translation>
    </message>
    <message id="help_website_link_copied">
        <source>Official website link copied to clipboard</source>
        <translation>Ссылка на сайт скопирована</translation>
    </message>
    <message id="help_cannot_open_website">
        <source>Cannot open official website</source>
        <translation>Не удалось открыть сайт</translation>
    </message>
    <message id="help_redirect_download">
        <source>Redirecting to download page</source>
        <translation>Переход к загрузке</translation>
    </message>
    <message id="help_download_link_copied">
        <source>Download link copied to clipboard</source>
        <translation>Ссылка на загрузку скопирована</translation>
    </message>
    <message id="help_cannot_open_download">
        <source>Cannot open download page</source>
        <translation>Не удалось открыть страницу загрузки</translation>
    </message>
    <message id="a11y_back">
        <source>Back</source>
        <extracomment>Screen-reader name of a back arrow.</extracomment>
        <translation>Назад</translation>
    </message>
    <message id="a11y_membership">
        <source>Membership</source>
        <extracomment>Screen-reader name of the home page's crown button.</extracomment>
        <translation>Подписка</translation>
    </message>
    <message id="a11y_account">
        <source>Account</source>
        <extracomment>Screen-reader name of the home page's account button.</extracomment>
        <translation>Аккаунт</translation>
    </message>
    <message id="a11y_connect">
        <source>Connect</source>
        <extracomment>Screen-reader name of the connection button while disconnected.</extracomment>
        <translation>Подключиться</translation>
    </message>
    <message id="a11y_disconnect">
        <source>Disconnect</source>
        <extracomment>Screen-reader name of the connection button while connected.</extracomment>
        <translation>Отключиться</translation>
    </message>
    <message id="a11y_connecting">
        <source>Connecting…</source>
        <extracomment>Screen-reader name of the connection button while it connects.</extracomment>
        <translation>Подключение…</translation>
    </message>
    <message id="a11y_disconnecting">
        <source>Disconnecting…</source>
        <extracomment>Screen-reader name of the connection button while it disconnects.</extracomment>
        <translation>Отключение…</translation>
    </message>
    <message id="a11y_refresh">
        <source>Refresh</source>
        <extracomment>Screen-reader name of the node sheet's refresh button.</extracomment>
        <translation>Обновить</translation>
    </message>
    <message id="a11y_refresh_hint">
        <source>Measure every region's delay again</source>
        <extracomment>Screen-reader description of the node sheet's refresh button.</extracomment>
        <translation>Заново измерить задержку</translation>
    </message>
    <message id="a11y_dismiss">
        <source>Dismiss</source>
        <extracomment>Screen-reader name of a notice's close cross.</extracomment>
        <translation>Закрыть</translation>
    </message>
    <message id="a11y_download">
        <source>Download</source>
        <extracomment>Screen-reader name of the welcome notice's Download button, whose caption stays English.</extracomment>
        <translation>Скачать</translation>
    </message>
    <message id="a11y_ok">
        <source>OK</source>
        <extracomment>Screen-reader name of the welcome notice's OK button, whose caption stays English.</extracomment>
        <translation>ОК</translation>
    </message>
    <message id="a11y_update_now">
        <source>Update Now</source>
        <extracomment>Screen-reader name of the update prompt's button, whose caption stays Chinese.</extracomment>
        <translation>Обновить сейчас</translation>
    </message>
    <message id="a11y_decline">
        <source>Decline</source>
        <extracomment>Screen-reader name of the consent dialog's decline button, whose caption stays Chinese.</extracomment>
        <translation>Не принимаю</translation>
    </message>
    <message id="a11y_agree_continue">
        <source>Agree and Continue</source>
        <extracomment>Screen-reader name of the consent dialog's accept button, whose caption stays Chinese.</extracomment>
        <translation>Принять и продолжить</translation>
    </message>
    <message id="login_failed">
        <source>Sign-in failed, please try again</source>
        <translation>Ошибка входа, повторите</translation>
    </message>
    <message id="common_request_failed">
        <source>Request failed, please try again</source>
        <translation>Ошибка запроса, повторите</translation>
    </message>
    <message id="header_copy_name">
        <source>Copy user name</source>
        <translation>Копировать имя</translation>
    </message>
    <message id="header_refresh">
        <source>Refresh membership</source>
        <translation>Обновить статус</translation>
    </message>
    <message id="mine_delete_failed">
        <source>The account could not be deleted</source>
        <translation>Не удалось удалить</translation>
    </message>
    <message id="share_link_copied">
        <source>Share link copied to clipboard</source>
        <translation>Ссылка на приложение скопирована</translation>
    </message>
</context>
</TS>
