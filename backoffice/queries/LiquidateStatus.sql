-- Each account's liquidation step flags with what the data-receiving agent needs of its
-- broker link, for holders of the flow window (menu 8101) of the account's company.
select * from (
  select s.l_date L_DATE, s.l_fund_id L_FUND_ID, b.vc_broker_no VC_BROKER_NO,
         s.c_tradedata_status C_TRADEDATA_STATUS, s.c_liquiddata_status C_LIQUIDDATA_STATUS,
         s.c_assetdata_status C_ASSETDATA_STATUS, s.c_datadeal_status C_DATADEAL_STATUS,
         s.c_clearing_status C_CLEARING_STATUS, s.c_settle_status C_SETTLE_STATUS,
         s.c_initial_status C_INITIAL_STATUS, s.c_clearasset_status C_CLEARASSET_STATUS,
         s.c_tradeasset_status C_TRADEASSET_STATUS, s.c_finish_status C_FINISH_STATUS,
         f.vc_fund_name VC_FUND_NAME, f.l_company_no L_COMPANY_NO, b.l_securities_branch L_SECURITIES_BRANCH,
         b.vc_capital_account VC_CAPITAL_ACCOUNT, b.vc_capital_password VC_CAPITAL_PASSWORD,
         s.l_liquidate_date L_LIQUIDATE_DATE, b.vc_op_code VC_OP_CODE, b.vc_op_password VC_OP_PASSWORD,
         coalesce(b.c_broker_login_type, '1') C_BROKER_LOGIN_TYPE
    from tclearaccountstatus s join tfundinfo f on f.l_fund_id = s.l_fund_id
         left join tfundbroker b on b.l_fund_id = s.l_fund_id
   where f.l_company_no = (select o.l_company_no from toperator o where o.l_operator_no = :caller_operator_no)
     and exists (select 1 from topmenurights r where r.l_operator_no = :caller_operator_no and r.vc_menu_no = '8101')) x
 where 1 = 1 {conditions}
 order by x.L_FUND_ID
