-- The marks of the check after the trading-day initialisation, per account of the caller's
-- company, for holders of menu 8103; an account without a liquidation row counts as
-- liquidated on no day (0).
select * from (
  select f.l_fund_id L_FUND_ID, f.l_business_date L_BUSINESS_DATE, coalesce(s.l_liquidate_date, 0) L_LIQUIDATE_DATE,
         coalesce(s.c_tradeasset_status, '0') C_TRADEASSET_STATUS, coalesce(i.c_asset_status, '0') C_ASSET_STATUS,
         coalesce(i.c_stock_status, '0') C_STOCK_STATUS
    from tfundinfo f left join tclearaccountstatus s on s.l_fund_id = f.l_fund_id
         left join tinitaccountstatus i on i.l_fund_id = f.l_fund_id
   where f.l_company_no = (select o.l_company_no from toperator o where o.l_operator_no = :caller_operator_no)
     and exists (select 1 from topmenurights m where m.l_operator_no = :caller_operator_no and m.vc_menu_no = '8103')) x
 where 1 = 1 {conditions}
 order by x.L_FUND_ID
