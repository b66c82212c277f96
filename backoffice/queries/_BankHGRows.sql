-- An interbank repo register's columns (included by BankHGQuery and HISBankHGQuery): the
-- including query gives the table as a.
select row_number() over (order by a.l_hg_date, a.l_serial_no) l_id, a.l_serial_no, a.l_hg_date, a.l_settle_speed,
       a.l_redeem_lawdate, a.l_redeem_liquidate, a.l_settle_date, a.l_redeal_date, a.l_fund_id, a.l_asset_id,
       a.vc_inter_code, a.c_entrust_direction, a.c_market_no, a.l_deal_amount, a.en_interest_rate, a.en_net_zj,
       a.en_ret_zj, a.en_profit, a.l_operator_no, a.c_stock_type, a.c_redeal_flag, a.l_trade_rival_no,
       a.c_stock_direction, a.c_first_settle_type, a.c_second_settle_type
