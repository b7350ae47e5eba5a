<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN" sourcelanguage="en">
<context>
    <name></name>
    <message id="tray_show">
        <source>Show</source>
        <translation>显示</translation>
    </message>
    <message id="tray_hide">
        <source>Hide</source>
        <translation>隐藏</translation>
    </message>
    <message id="tray_exit">
        <source>Exit</source>
        <translation>退出</translation>
    </message>
    <message id="login_forgot_password">
        <source>Forgot Password</source>
        <translation>忘记密码</translation>
    </message>
    <message id="login_register">
        <source>Register</source>
        <translation>注册</translation>
    </message>
    <message id="login_email_not_found">
        <source>Email does not exist</source>
        <translation>邮箱不存在</translation>
    </message>
    <message id="login_logged_in">
        <source>Logged in</source>
        <translation>已登录</translation>
    </message>
    <message id="agree_terms_inline">
        <source>Terms of Service</source>
        <extracomment>Link inside the agreement line and the membership statement.</extracomment>
        <translation>服务条款</translation>
    </message>
    <message id="agree_terms_title">
        <source>Terms of Service</source>
        <extracomment>Title of the terms page and of its row on the about page.</extracomment>
        <translation>服务条款</translation>
    </message>
    <message id="agree_and">
        <source> and </source>
        <extracomment>Joins the two links of the agreement line; keep the surrounding spaces where the language needs them.</extracomment>
        <translation>和</translation>
    </message>
    <message id="agree_privacy_policy">
        <source>Privacy Policy</source>
        <translation>隐私协议</translation>
    </message>
    <message id="bind_code">
        <source>Code</source>
        <translation>验证码</translation>
    </message>
    <message id="bind_submit">
        <source>Submit</source>
        <translation>提交</translation>
    </message>
    <message id="bind_enter_email">
        <source>Please enter email</source>
        <translation>请输入邮箱</translation>
    </message>
    <message id="bind_enter_code">
        <source>Please enter email verification code</source>
        <translation>请输入邮箱验证码</translation>
    </message>
    <message id="bind_enter_password">
        <source>Please enter password</source>
        <translation>请输入密码</translation>
    </message>
    <message id="bind_enter_password_again">
        <source>Enter password again</source>
        <translation>再次输入密码</translation>
    </message>
    <message id="bind_abuse_notice">
        <source>Bind email for multi-device login. Abuse leads to ban.</source>
        <translation>绑定邮箱可多端登录。滥用将封号。</translation>
    </message>
    <message id="bind_fill_all">
        <source>Please fill in complete information</source>
        <translation>请填写完整的信息</translation>
    </message>
    <message id="bind_email_format_error">
        <source>Email format error</source>
        <translation>邮件格式错误</translation>
    </message>
    <message id="bind_password_mismatch">
        <source>Password mismatch</source>
        <translation>两次密码不一致</translation>
    </message>
    <message id="conn_vip_expired">
        <source>VIP expired, connection disconnected</source>
        <translation>会员已过期，连接断开</translation>
    </message>
    <message id="conn_disconnect_failed">
        <source>Disconnection failed</source>
        <translation>断开失败</translation>
    </message>
    <message id="conn_lost">
        <source>Connection lost</source>
        <translation>连接已断开</translation>
    </message>
    <message id="conn_timeout">
        <source>Connection timeout</source>
        <translation>连接超时</translation>
    </message>
    <message id="conn_start_failed">
        <source>Start failed</source>
        <translation>启动失败</translation>
    </message>
    <message id="conn_timeout_check_network">
        <source>Timeout, please check network.</source>
        <translation>连接超时，请检查网络</translation>
    </message>
    <message id="conn_allow_permission">
        <source>Allow VPN permission in Settings.</source>
        <translation>请在设置中允许VPN权限</translation>
    </message>
    <message id="conn_config_error">
        <source>VPN config error, please reset.</source>
        <translation>配置错误，请重置</translation>
    </message>
    <message id="conn_connecting">
        <source>Connecting...</source>
        <translation>正在连接...</translation>
    </message>
    <message id="conn_disconnecting">
        <source>Disconnecting...</source>
        <translation>正在断开...</translation>
    </message>
    <message id="conn_login_first">
        <source>Please login first</source>
        <translation>请先登录</translation>
    </message>
    <message id="conn_ai_route">
        <source>AI Route</source>
        <translation>AI 路由</translation>
    </message>
    <message id="header_logout">
        <source>Logout</source>
        <translation>退出</translation>
    </message>
    <message id="header_login">
        <source>Login</source>
        <translation>登录</translation>
    </message>
    <message id="header_not_vip">
        <source>You are not a VIP</source>
        <translation>您还不是会员</translation>
    </message>
    <message id="header_mobile">
        <source>Mobile</source>
        <translation>移动端</translation>
    </message>
    <message id="header_all_devices">
        <source>All Devices</source>
        <extracomment>Package type badge of the user header.</extracomment>
        <translation>全设备</translation>
    </message>
    <message id="header_copied">
        <source>Copied successfully</source>
        <translation>复制成功</translation>
    </message>
    <message id="region_load_local_nodes">
        <source>Load suitable local network nodes</source>
        <translation>加载适合的当地网络节点</translation>
    </message>
    <message id="region_mainland_china">
        <source>Mainland China</source>
        <translation>中国大陆</translation>
    </message>
    <message id="region_other">
        <source>Other Regions</source>
        <translation>其他地区</translation>
    </message>
    <message id="region_select_title">
        <source>Select Region</source>
        <translation>选择地区</translation>
    </message>
    <message id="region_select_subtitle">
        <source>Select the most suitable server region</source>
        <translation>选择最适合的服务器地区</translation>
    </message>
    <message id="common_tagline">
        <source>CONNECT THE FUTURE</source>
        <translation>连接未来</translation>
    </message>
    <message id="node_load">
        <source>Load</source>
        <extracomment>Followed by &quot;: &quot; and a percentage, joined by the screen.</extracomment>
        <translation>负载</translation>
    </message>
    <message id="node_connected">
        <source>Connected</source>
        <translation>已连接</translation>
    </message>
    <message id="node_fast">
        <source>FAST</source>
        <translation>最快</translation>
    </message>
    <message id="node_switch">
        <source>Switch Node</source>
        <translation>切换节点</translation>
    </message>
    <message id="node_auto_connect_title">
        <source>Auto Connect</source>
        <extracomment>Automatic mode as a node title (node list, home page strip).</extracomment>
        <translation>自动连接</translation>
    </message>
    <message id="node_auto_connect_item">
        <source>Auto Connect</source>
        <extracomment>Automatic selection item of the node list, followed by an AI tag.</extracomment>
        <translation>智能自动连接</translation>
    </message>
    <message id="common_loading">
        <source>Loading...</source>
        <translation>加载中...</translation>
    </message>
    <message id="node_timeout_retry">
        <source>Connection timeout, please try again</source>
        <translation>连接超时，请重试</translation>
    </message>
    <message id="conn_failed">
        <source>Connection failed</source>
        <translation>连接失败</translation>
    </message>
    <message id="conn_no_system_proxy">
        <source>System proxy not available on this desktop; use the terminal proxy</source>
        <translation>此桌面不支持系统代理，请使用终端代理</translation>
    </message>
    <message id="common_switch_success">
        <source>Switch success</source>
        <translation>切换成功</translation>
    </message>
    <message id="node_start_failed_retry">
        <source>Start Failed! Try again</source>
        <translation>启动失败，请重试</translation>
    </message>
    <message id="node_vpn_timeout">
        <source>VPN timeout</source>
        <translation>启动超时</translation>
    </message>
    <message id="node_fastest_server">
        <source>Fastest Server</source>
        <translation>最快的节点</translation>
    </message>
    <message id="node_connect">
        <source>Connect</source>
        <translation>连接</translation>
    </message>
    <message id="node_optimized">
        <source>Optimized to best node</source>
        <translation>已优化至最佳节点</translation>
    </message>
    <message id="node_auto_select">
        <source>Auto-select Fastest</source>
        <translation>自动优选低延迟节点</translation>
    </message>
    <message id="country_united_states">
        <source>United States</source>
        <translation>美国</translation>
    </message>
    <message id="country_singapore">
        <source>Singapore</source>
        <translation>新加坡</translation>
    </message>
    <message id="country_japan">
        <source>Japan</source>
        <translation>日本</translation>
    </message>
    <message id="country_south_korea">
        <source>South Korea</source>
        <translation>韩国</translation>
    </message>
    <message id="country_hong_kong">
        <source>Hong Kong</source>
        <translation>中国香港</translation>
    </message>
    <message id="country_united_kingdom">
        <source>United Kingdom</source>
        <translation>英国</translation>
    </message>
    <message id="country_germany">
        <source>Germany</source>
        <translation>德国</translation>
    </message>
    <message id="country_canada">
        <source>Canada</source>
        <translation>加拿大</translation>
    </message>
    <message id="country_australia">
        <source>Australia</source>
        <translation>澳大利亚</translation>
    </message>
    <message id="country_india">
        <source>India</source>
        <translation>印度</translation>
    </message>
    <message id="country_france">
        <source>France</source>
        <translation>法国</translation>
    </message>
    <message id="country_china">
        <source>China</source>
        <translation>中国</translation>
    </message>
    <message id="country_taiwan">
        <source>Taiwan</source>
        <translation>中国台湾</translation>
    </message>
    <message id="country_all_regions">
        <source>All Regions</source>
        <translation>全部地区</translation>
    </message>
    <message id="country_auto">
        <source>Auto</source>
        <translation>自动</translation>
    </message>
    <message id="country_netherlands">
        <source>Netherlands</source>
        <translation>荷兰</translation>
    </message>
    <message id="country_russia">
        <source>Russia</source>
        <translation>俄罗斯</translation>
    </message>
    <message id="country_turkey">
        <source>Turkey</source>
        <translation>土耳其</translation>
    </message>
    <message id="country_italy">
        <source>Italy</source>
        <translation>意大利</translation>
    </message>
    <message id="country_spain">
        <source>Spain</source>
        <translation>西班牙</translation>
    </message>
    <message id="country_sweden">
        <source>Sweden</source>
        <translation>瑞典</translation>
    </message>
    <message id="country_switzerland">
        <source>Switzerland</source>
        <translation>瑞士</translation>
    </message>
    <message id="country_ukraine">
        <source>Ukraine</source>
        <translation>乌克兰</translation>
    </message>
    <message id="country_poland">
        <source>Poland</source>
        <translation>波兰</translation>
    </message>
    <message id="country_indonesia">
        <source>Indonesia</source>
        <translation>印度尼西亚</translation>
    </message>
    <message id="country_thailand">
        <source>Thailand</source>
        <translation>泰国</translation>
    </message>
    <message id="country_vietnam">
        <source>Vietnam</source>
        <translation>越南</translation>
    </message>
    <message id="country_malaysia">
        <source>Malaysia</source>
        <translation>马来西亚</translation>
    </message>
    <message id="country_philippines">
        <source>Philippines</source>
        <translation>菲律宾</translation>
    </message>
    <message id="country_brazil">
        <source>Brazil</source>
        <translation>巴西</translation>
    </message>
    <message id="country_argentina">
        <source>Argentina</source>
        <translation>阿根廷</translation>
    </message>
    <message id="country_mexico">
        <source>Mexico</source>
        <translation>墨西哥</translation>
    </message>
    <message id="country_south_africa">
        <source>South Africa</source>
        <translation>南非</translation>
    </message>
    <message id="country_uae">
        <source>UAE</source>
        <translation>阿联酋</translation>
    </message>
    <message id="country_israel">
        <source>Israel</source>
        <translation>以色列</translation>
    </message>
    <message id="country_portugal">
        <source>Portugal</source>
        <translation>葡萄牙</translation>
    </message>
    <message id="country_ireland">
        <source>Ireland</source>
        <translation>爱尔兰</translation>
    </message>
    <message id="country_finland">
        <source>Finland</source>
        <translation>芬兰</translation>
    </message>
    <message id="country_denmark">
        <source>Denmark</source>
        <translation>丹麦</translation>
    </message>
    <message id="country_norway">
        <source>Norway</source>
        <translation>挪威</translation>
    </message>
    <message id="country_new_zealand">
        <source>New Zealand</source>
        <translation>新西兰</translation>
    </message>
    <message id="country_austria">
        <source>Austria</source>
        <translation>奥地利</translation>
    </message>
    <message id="country_romania">
        <source>Romania</source>
        <translation>罗马尼亚</translation>
    </message>
    <message id="country_czech_republic">
        <source>Czech Republic</source>
        <translation>捷克</translation>
    </message>
    <message id="country_hungary">
        <source>Hungary</source>
        <translation>匈牙利</translation>
    </message>
    <message id="country_belgium">
        <source>Belgium</source>
        <translation>比利时</translation>
    </message>
    <message id="country_bulgaria">
        <source>Bulgaria</source>
        <translation>保加利亚</translation>
    </message>
    <message id="country_greece">
        <source>Greece</source>
        <translation>希腊</translation>
    </message>
    <message id="country_iceland">
        <source>Iceland</source>
        <translation>冰岛</translation>
    </message>
    <message id="country_chile">
        <source>Chile</source>
        <translation>智利</translation>
    </message>
    <message id="country_colombia">
        <source>Colombia</source>
        <translation>哥伦比亚</translation>
    </message>
    <message id="country_peru">
        <source>Peru</source>
        <translation>秘鲁</translation>
    </message>
    <message id="country_saudi_arabia">
        <source>Saudi Arabia</source>
        <translation>沙特阿拉伯</translation>
    </message>
    <message id="country_egypt">
        <source>Egypt</source>
        <translation>埃及</translation>
    </message>
    <message id="country_kazakhstan">
        <source>Kazakhstan</source>
        <translation>哈萨克斯坦</translation>
    </message>
    <message id="notice_announcement_title">
        <source>System Announcement</source>
        <translation>系统公告</translation>
    </message>
    <message id="notice_got_it">
        <source>Got it</source>
        <translation>我知道了</translation>
    </message>
    <message id="notice_vip_expired_title">
        <source>VIP Expired</source>
        <translation>会员到期</translation>
    </message>
    <message id="notice_vip_expired_text">
        <source>VIP expired. Please renew.</source>
        <translation>会员已到期，请续费。</translation>
    </message>
    <message id="notice_remind_later">
        <source>Remind me later</source>
        <translation>稍后提醒</translation>
    </message>
    <message id="notice_renew_now">
        <source>Renew Now</source>
        <translation>立即续费</translation>
    </message>
    <message id="notice_welcome_title">
        <source>Welcome</source>
        <translation>欢迎使用</translation>
    </message>
    <message id="notice_welcome_one_click">
        <source>One-click connect, high speed.</source>
        <translation>一键连接，极速畅游</translation>
    </message>
    <message id="notice_welcome_multi_device">
        <source>Multi-device, High Speed.</source>
        <translation>多端通用，高速稳定</translation>
    </message>
    <message id="notice_bank_grade_encryption">
        <source>Bank-grade Encryption</source>
        <translation>金融级加密</translation>
    </message>
    <message id="notice_global_fast_nodes">
        <source>Global Fast Nodes</source>
        <translation>全球高速节点</translation>
    </message>
    <message id="notice_multi_device_support">
        <source>Multi-device Support</source>
        <translation>多设备共享</translation>
    </message>
    <message id="notice_vip_activated">
        <source>🎉 VIP Activated</source>
        <translation>🎉 会员开通成功</translation>
    </message>
    <message id="notice_welcome_vip">
        <source>Welcome to VIP!</source>
        <translation>恭喜成为VIP会员</translation>
    </message>
    <message id="notice_high_speed">
        <source>High Speed</source>
        <translation>极速连接</translation>
    </message>
    <message id="notice_global_access">
        <source>Global Access</source>
        <translation>全球畅游</translation>
    </message>
    <message id="notice_exclusive_security">
        <source>Exclusive Security</source>
        <translation>专属安全</translation>
    </message>
    <message id="notice_vip_badge">
        <source>VIP Badge</source>
        <translation>会员标识</translation>
    </message>
    <message id="notice_later">
        <source>Later</source>
        <translation>稍后体验</translation>
    </message>
    <message id="notice_experience_now">
        <source>Experience Now</source>
        <translation>立即体验</translation>
    </message>
    <message id="notice_trial_activated">
        <source>🎉 Trial Activated</source>
        <translation>🎉 试用激活成功</translation>
    </message>
    <message id="notice_trial_text">
        <source>5-min VIP trial started. Enjoy!</source>
        <translation>您已获得5分钟试用时长，立即体验！</translation>
    </message>
    <message id="common_cancel">
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message id="common_confirm">
        <source>Confirm</source>
        <translation>确认</translation>
    </message>
    <message id="notice_account_offline">
        <source>🚫 Account Offline</source>
        <translation>🚫 账号下线</translation>
    </message>
    <message id="notice_offline_text">
        <source>This account is signed in on too many devices, so this device has been signed out.</source>
        <extracomment>Shown in the account-offline notice when the server gives no message of its own.</extracomment>
        <translation>该账号登录的设备数量超出限制，本设备已下线。</translation>
    </message>
    <message id="vip_privileges_title">
        <source>VIP Privileges</source>
        <translation>会员特权</translation>
    </message>
    <message id="vip_gaming_title">
        <source>Global Gaming</source>
        <translation>全球游戏</translation>
    </message>
    <message id="vip_gaming_subtitle">
        <source>Ultra-low Latency, Dominate Global</source>
        <translation>超低延迟，称霸全球</translation>
    </message>
    <message id="vip_wisdom_title">
        <source>Global Wisdom</source>
        <translation>全球学术</translation>
    </message>
    <message id="vip_wisdom_subtitle">
        <source>Direct Line to Ivy League</source>
        <translation>直连常春藤名校</translation>
    </message>
    <message id="vip_shopping_title">
        <source>Global Shopping</source>
        <translation>全球购物</translation>
    </message>
    <message id="vip_shopping_subtitle">
        <source>Global Goods, Instant Snatch</source>
        <translation>全球好物，一键秒抢</translation>
    </message>
    <message id="vip_cloud_title">
        <source>Cloud Collaboration</source>
        <translation>云端协作</translation>
    </message>
    <message id="vip_cloud_subtitle">
        <source>HD Global Meetings, Zero Lag</source>
        <translation>高清全球会议，零卡顿</translation>
    </message>
    <message id="vip_vision_title">
        <source>Global Vision</source>
        <translation>全球视野</translation>
    </message>
    <message id="vip_vision_subtitle">
        <source>Sync Silicon Valley Trends</source>
        <translation>同步硅谷潮流</translation>
    </message>
    <message id="vip_streaming_title">
        <source>Streaming Boost</source>
        <translation>流媒体加速</translation>
    </message>
    <message id="vip_streaming_subtitle">
        <source>Instant 4K/8K, Immersive</source>
        <translation>4K/8K秒开，沉浸体验</translation>
    </message>
    <message id="vip_roaming_title">
        <source>Global Roaming</source>
        <translation>全球漫游</translation>
    </message>
    <message id="vip_roaming_subtitle">
        <source>Borderless Digital Life</source>
        <translation>无国界数字生活</translation>
    </message>
    <message id="vip_encrypted_title">
        <source>Encrypted Channel</source>
        <translation>加密通道</translation>
    </message>
    <message id="vip_encrypted_subtitle">
        <source>Quantum Encryption, Total Privacy</source>
        <translation>量子级加密，隐私无忧</translation>
    </message>
    <message id="vip_description">
        <source>Description</source>
        <translation>说明</translation>
    </message>
    <message id="vip_statement">
        <source>Subscription auto-renews and is charged to iTunes Account. Manage or cancel in Account Settings anytime. Unused free trial is forfeited upon purchase.</source>
        <translation>订阅将自动续费，费用从iTunes账户扣除。可随时在账户设置中管理或取消订阅。购买后，未使用的免费试用期将作废。</translation>
    </message>
    <message id="vip_auto_renewal">
        <source>Auto-renewal Agreement</source>
        <translation>自动续费协议</translation>
    </message>
    <message id="vip_other_payment">
        <source>Can&apos;t pay? Try other payment methods</source>
        <translation>无法支付？试试其他支付方式</translation>
    </message>
    <message id="vip_all_devices_tab">
        <source>All Devices</source>
        <extracomment>Device-plan card of the membership page.</extracomment>
        <translation>全设备版</translation>
    </message>
    <message id="vip_mobile_pc">
        <source>Mobile + PC Access</source>
        <translation>手机 + 电脑通用</translation>
    </message>
    <message id="vip_flash_sale">
        <source>Flash Sale</source>
        <translation>限时特惠</translation>
    </message>
    <message id="vip_day">
        <source>Day</source>
        <translation>天</translation>
    </message>
    <message id="vip_month">
        <source>Month</source>
        <translation>月</translation>
    </message>
    <message id="vip_year">
        <source>Year</source>
        <translation>年</translation>
    </message>
    <message id="pay_no_methods">
        <source>Cannot get payment methods</source>
        <translation>无法获取支付方式</translation>
    </message>
    <message id="pay_method_title">
        <source>Payment Method</source>
        <translation>支付方式</translation>
    </message>
    <message id="pay_failed">
        <source>Payment failed, please contact support</source>
        <translation>支付失败，请联系客服</translation>
    </message>
    <message id="pay_confirm_title">
        <source>Payment Confirmation</source>
        <translation>支付确认</translation>
    </message>
    <message id="pay_confirm_question">
        <source>Please confirm if payment was successful?</source>
        <translation>请确认是否已支付成功？</translation>
    </message>
    <message id="pay_paid_confirm">
        <source>Paid, Confirm</source>
        <translation>已支付，确认</translation>
    </message>
    <message id="pay_success">
        <source>Payment successful, go speed up</source>
        <translation>支付成功，快去加速吧</translation>
    </message>
    <message id="pay_not_yet">
        <source>Payment not successful yet. If you have questions, please contact support</source>
        <translation>暂未支付成功，如有疑问请联系客服</translation>
    </message>
    <message id="pay_order_error">
        <source>Order error, please contact support</source>
        <translation>订单异常，请联系客服</translation>
    </message>
    <message id="mine_title">
        <source>Mine</source>
        <translation>我的</translation>
    </message>
    <message id="mine_premium_member">
        <source>Premium Member</source>
        <translation>高级会员</translation>
    </message>
    <message id="mine_contact_support">
        <source>Contact Support</source>
        <translation>联系客服</translation>
    </message>
    <message id="mine_multi_login">
        <source>Multi-Login</source>
        <translation>多端登录</translation>
    </message>
    <message id="mine_help">
        <source>Help</source>
        <translation>使用帮助</translation>
    </message>
    <message id="mine_share_app">
        <source>Share App</source>
        <translation>分享应用</translation>
    </message>
    <message id="mine_delete_account">
        <source>Delete Account</source>
        <translation>注销账号</translation>
    </message>
    <message id="mine_not_logged_in">
        <source>Not logged in</source>
        <translation>未登录账号</translation>
    </message>
    <message id="mine_confirm_deletion">
        <source>Confirm Deletion</source>
        <translation>确认注销</translation>
    </message>
    <message id="mine_deletion_warning">
        <source>All data will be cleared after deletion. Are you sure you want to delete your account?</source>
        <translation>注销将清除所有数据，确定继续？</translation>
    </message>
    <message id="mine_account_deleted">
        <source>Account deleted successfully</source>
        <translation>注销成功</translation>
    </message>
    <message id="settings_advanced">
        <source>Advanced Settings</source>
        <translation>高级设定</translation>
    </message>
    <message id="settings_region">
        <source>Region Selection</source>
        <translation>地区选择</translation>
    </message>
    <message id="settings_region_subtitle">
        <source>Select Server Region</source>
        <translation>选择服务器地区</translation>
    </message>
    <message id="settings_language">
        <source>Language</source>
        <translation>语言</translation>
    </message>
    <message id="settings_site_protection">
        <source>Site Protection</source>
        <translation>网站防护</translation>
    </message>
    <message id="settings_ad_blocking">
        <source>Ad Blocking</source>
        <translation>广告拦截</translation>
    </message>
    <message id="about_title">
        <source>About Us</source>
        <translation>关于我们</translation>
    </message>
    <message id="help_title">
        <source>Help Center</source>
        <translation>帮助中心</translation>
    </message>
    <message id="help_welcome">
        <source>Welcome to Help Center</source>
        <translation>欢迎来到帮助中心</translation>
    </message>
    <message id="help_hero_subtitle">
        <source>Provides App usage guide and technical support</source>
        <translation>提供应用使用指南和技术支持</translation>
    </message>
    <message id="help_common_problems">
        <source>Common Problems</source>
        <translation>常见问题</translation>
    </message>
    <message id="help_downloads">
        <source>Downloads</source>
        <translation>下载</translation>
    </message>
    <message id="help_support">
        <source>Support</source>
        <translation>技术支持</translation>
    </message>
    <message id="help_connection_issues">
        <source>Connection Issues</source>
        <translation>连接问题</translation>
    </message>
    <message id="help_speed_optimization">
        <source>Speed Optimization</source>
        <translation>速度优化</translation>
    </message>
    <message id="help_account_settings">
        <source>Account Settings</source>
        <translation>账户设置</translation>
    </message>
    <message id="help_connection_text">
        <source>1. Check your network connection
2. Try switching server nodes
3. Restart the app
4. Check firewall settings</source>
        <translation>1. 检查网络连接
2. 尝试切换服务器节点
3. 重启应用
4. 检查防火墙设置</translation>
    </message>
    <message id="help_speed_text">
        <source>1. Choose closer servers with lower latency
2. Use Wi-Fi or wired connection
3. Close bandwidth-heavy background apps
4. Check local network speed</source>
        <translation>1. 选择距离更近、延迟更低的服务器
2. 使用Wi-Fi或有线网络
3. 关闭占用带宽的后台应用
4. 检查本地网速</translation>
    </message>
    <message id="help_account_text">
        <source>1. Manage account info in Settings
2. Change password and bind email
3. Check subscription status
4. Manage logged-in devices
5. To log in on another device, bind your email on the Profile page first, then sign in with email. We allow up to 2 devices only. Avoid frequent device switching to prevent service disruption.</source>
        <translation>1. 在设置中管理账户信息
2. 修改密码并绑定邮箱
3. 查看订阅状态
4. 管理已登录的设备
5. 如需在其他设备登录，请先在个人资料页绑定邮箱，再使用邮箱登录。最多支持2台设备，请避免频繁切换设备，以免影响服务。</translation>
    </message>
    <message id="help_mac_start_title">
        <source>macOS app won&apos;t start after restart?</source>
        <translation>重启后macOS应用无法启动？</translation>
    </message>
    <message id="help_mac_start_text">
        <source>If you encounter issues starting the app on macOS, even after a system restart, please try downloading our offline version.</source>
        <translation>如果应用在macOS上无法启动，即使重启系统后仍无法解决，请尝试下载我们的离线版本。</translation>
    </message>
    <message id="help_download_offline">
        <source>Download macOS Offline Version</source>
        <translation>下载macOS离线版</translation>
    </message>
    <message id="help_more_clients_title">
        <source>Download More Clients</source>
        <translation>下载更多客户端</translation>
    </message>
    <message id="help_more_clients_text">
        <source>Visit our official website to download clients for different platforms, including Windows, macOS, iOS, Android, etc.</source>
        <translation>访问官网下载各平台客户端，包括Windows、macOS、iOS、Android等。</translation>
    </message>
    <message id="help_visit_website">
        <source>Visit Official Website</source>
        <translation>访问官网</translation>
    </message>
    <message id="help_contact_us">
        <source>Contact Us</source>
        <translation>联系我们</translation>
    </message>
    <message id="help_contact_text">
        <source>For any questions, email our technical support team at %1. You can also contact us via the mobile client or the customer service system on our official website.</source>
        <extracomment>%1 is the support e-mail address; the help page fills it in at run time.</extracomment>
        <translation>如有任何问题，请发送邮件至 %1 联系我们的技术支持团队。您也可以通过移动客户端或官网的客服系统联系我们。</translation>
    </message>
    <message id="help_send_email">
        <source>Send Email</source>
        <translation>发送邮件</translation>
    </message>
    <message id="help_close">
        <source>Close</source>
        <translation>关闭</translation>
    </message>
    <message id="help_email_launched">
        <source>Email client launched</source>
        <translation>已打开邮件客户端</translation>
    </message>
    <message id="help_email_copied">
        <source>Email address copied to clipboard</source>
        <translation>邮箱地址已复制到剪贴板</translation>
    </message>
    <message id="help_redirect_website">
        <source>Redirecting to official website</source>
        <translation>正在跳转至官网</translation>
    </message>
    <message id="help_website_link_copied">
        <source>Official website link copied to clipboard</source>
        <translation>官网链接已复制到剪贴板</translation>
    </message>
    <message id="help_cannot_open_website">
        <source>Cannot open official website</source>
        <translation>无法打开官网</translation>
    </message>
    <message id="help_redirect_download">
        <source>Redirecting to download page</source>
        <translation>正在跳转至下载页面</translation>
    </message>
    <message id="help_download_link_copied">
        <source>Download link copied to clipboard</source>
        <translation>下载链接已复制到剪贴板</translation>
    </message>
    <message id="help_cannot_open_download">
        <source>Cannot open download page</source>
        <translation>无法打开下载页面</translation>
    </message>
    <message id="a11y_back">
        <source>Back</source>
        <extracomment>Screen-reader name of a back arrow.</extracomment>
        <translation>返回</translation>
    </message>
    <message id="a11y_membership">
        <source>Membership</source>
        <extracomment>Screen-reader name of the home page's crown button.</extracomment>
        <translation>会员</translation>
    </message>
    <message id="a11y_account">
        <source>Account</source>
        <extracomment>Screen-reader name of the home page's account button.</extracomment>
        <translation>账户</translation>
    </message>
    <message id="a11y_connect">
        <source>Connect</source>
        <extracomment>Screen-reader name of the connection button while disconnected.</extracomment>
        <translation>连接</translation>
    </message>
    <message id="a11y_disconnect">
        <source>Disconnect</source>
        <extracomment>Screen-reader name of the connection button while connected.</extracomment>
        <translation>断开连接</translation>
    </message>
    <message id="a11y_connecting">
        <source>Connecting…</source>
        <extracomment>Screen-reader name of the connection button while it connects.</extracomment>
        <translation>正在连接…</translation>
    </message>
    <message id="a11y_disconnecting">
        <source>Disconnecting…</source>
        <extracomment>Screen-reader name of the connection button while it disconnects.</extracomment>
        <translation>正在断开…</translation>
    </message>
    <message id="a11y_refresh">
        <source>Refresh</source>
        <extracomment>Screen-reader name of the node sheet's refresh button.</extracomment>
        <translation>刷新</translation>
    </message>
    <message id="a11y_refresh_hint">
        <source>Measure every region's delay again</source>
        <extracomment>Screen-reader description of the node sheet's refresh button.</extracomment>
        <translation>重新测试所有地区的延迟</translation>
    </message>
    <message id="a11y_dismiss">
        <source>Dismiss</source>
        <extracomment>Screen-reader name of a notice's close cross.</extracomment>
        <translation>关闭</translation>
    </message>
    <message id="a11y_download">
        <source>Download</source>
        <extracomment>Screen-reader name of the welcome notice's Download button, whose caption stays English.</extracomment>
        <translation>下载</translation>
    </message>
    <message id="a11y_ok">
        <source>OK</source>
        <extracomment>Screen-reader name of the welcome notice's OK button, whose caption stays English.</extracomment>
        <translation>好的</translation>
    </message>
    <message id="a11y_update_now">
        <source>Update Now</source>
        <extracomment>Screen-reader name of the update prompt's button, whose caption stays Chinese.</extracomment>
        <translation>立即更新</translation>
    </message>
    <message id="a11y_decline">
        <source>Decline</source>
        <extracomment>Screen-reader name of the consent dialog's decline button, whose caption stays Chinese.</extracomment>
        <translation>不同意</translation>
    </message>
    <message id="a11y_agree_continue">
        <source>Agree and Continue</source>
        <extracomment>Screen-reader name of the consent dialog's accept button, whose caption stays Chinese.</extracomment>
        <translation>同意并继续</translation>
    </message>
    <message id="login_failed">
        <source>Sign-in failed, please try again</source>
        <translation>登录失败，请重试</translation>
    </message>
    <message id="common_request_failed">
        <source>Request failed, please try again</source>
        <translation>请求失败，请重试</translation>
    </message>
    <message id="header_copy_name">
        <source>Copy user name</source>
        <translation>复制用户名</translation>
    </message>
    <message id="header_refresh">
        <source>Refresh membership</source>
        <translation>刷新会员状态</translation>
    </message>
    <message id="mine_delete_failed">
        <source>The account could not be deleted</source>
        <translation>账号注销失败</translation>
    </message>
    <message id="share_link_copied">
        <source>Share link copied to clipboard</source>
        <translation>分享链接已复制到剪贴板</translation>
    </message>
</context>
</TS>
