-- The accounts of the caller's company for the trading-day initialisation (menu 8103), none
-- ticked; an account without a liquidation row shows liquidation day 0.
select * from (
  select f.l_fund_id L_FUND_ID, f.l_company_no L_COMPANY_NO, f.vc_fund_name VC_FUND_NAME,
         f.l_business_date L_BUSINESS_DATE, coalesce(s.l_liquidate_date, 0) L_LIQUIDATE_DATE, 0 ISCHECKED
    from tfundinfo f left join tclearaccountstatus s on s.l_fund_id = f.l_fund_id
   where f.c_fund_status = '1'
     and f.l_company_no = (select o.l_company_no from toperator o where o.l_operator_no = :caller_operator_no)
     and exists (select 1 from topmenurights m where m.l_operator_no = :caller_operator_no and m.vc_menu_no = '8103')) x
 where 1 = 1 {conditions}
 order by x.L_FUND_ID
